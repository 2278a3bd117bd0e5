; comment lines starting with '*', ';' inside quotes, indented labels
	org $1000
* a whole-line comment in the old style
*
*nop
**** banner ****
	nop ; @1000 => A7
	* x ; error: Expected an instruction, found *
; a ';' inside a quoted string or character literal belongs to it
	fcb "a;b" ; @1001 => 61 3B 62
	fcb ';',";" ; => 3B 3B
	ldaa #';' ; => 86 3B
	ldab #";" ; => C6 3B
	db "x;",'y' ; => 78 3B 79
	fcc ";;" ; => 3B 3B
SEMI	equ ';'
	cmpa #SEMI ; => 81 3B
; an indented word followed by ':' is a label
	loop: nop ; @1011 => A7
	done:
	  twice:	inx ; @1012 => 08
	buf: ds 2 ; @1013
	fdb loop,done,twice,buf ; @1015 => 10 11 10 12 10 12 10 13
	bra loop ; => 20 F2
;---
; a ';' inside the text of fcc stays text after an indented label too
	org $2000
lbl: fcc /a;b/ ; @2000 => 61 3B 62
	lbl2: fcc /c;d/ ; @2003 => 63 3B 64
x	lbl3: fcc "e;f" ; @2006 => 65 3B 66
	fdb lbl2,lbl3 ; @2009 => 20 03 20 06
;---
; an end leaves the lines after it, and says how many statements it leaves:
; blank and comment lines do not count
	org $1000
	nop ; @1000 => A7
	end ; error: Warning: 3 lines after end are not assembled

; a comment
* another
	nop ; => -
label	swi ; => -
	end: ; => -
