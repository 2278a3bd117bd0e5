; macros: a label before a call, quoted arguments, a call in other letter case
	org $1000
print	MACRO
	jsr \1
	ENDM
outc	MACRO
	ldaa #\1
	ENDM
msg	MACRO
	fcc "E: \1"
	ENDM
two	MACRO
	fcc "\1\2"
	ENDM
slash	MACRO
	fcc /\1/
	fcb '"',\1
	ENDM
$macro dput
	ldab #%1
$macroend
   here: print here ; @1000 => 16 10 00
	outc ',' ; => 86 2C
	outc ';' ; => 86 3B
	msg "disk" ; => 45 3A 20 64 69 73 6B
	two "ab","cd" ; => 61 62 63 64
; a quoted argument outside a string of the body keeps its quotes
	slash "x" ; => 22 78 22 22 78
	PRINT here ; => 16 10 00 | error: Warning: PRINT taken as print (defined at lang_input30.asm:3).
	Dput 1 ; => C6 01 | error: Warning: Dput taken as dput (defined at lang_input30.asm:19).
   there: dput 2 ; => C6 02
first dput 3 ; => C6 03
   again: Print here ; => 16 10 00 | error: Warning: Print taken as print (defined at lang_input30.asm:3).
later PRINT here ; => 16 10 00 | error: Warning: PRINT taken as print (defined at lang_input30.asm:3).
	Two nop ; => 6E 6F 70 | error: Warning: Two taken as two (defined at lang_input30.asm:12).
; inside an expansion too
wrap	MACRO
	Outc \1
	ENDM
	wrap 7 ; => 86 07 | error: Warning: Outc taken as outc (defined at lang_input30.asm:6).
; a label before a call inside a $macro expansion, with more lines to come, stays unknown
$macro both2
lab dput 9
	nop
$macroend
	both2 ; => A7 | error: Unknown instruction: dput
;---
; a $macro call: ';' in single quotes is one argument, not the comment
	org $1000
$macro pair2
	ldaa #%1
	ldab #%2
$macroend
	pair2 ';' 5 ; @1000 => 86 3B C6 05
	pair2 ',' ';' ; => 86 2C C6 3B
NEWER equ 7
	pair2 ';' NEWER ; => 86 3B C6 07
	pair2 1 2 ;';' ; => 86 01 C6 02
;---
; a word with a meaning of its own keeps it; two macros in other letter case are none
	org $1000
Nop	MACRO
	swi
	ENDM
pa	MACRO
	swi
	ENDM
PA	MACRO
	swi
	ENDM
	NOP ; => A7
	Pa ; error: Unknown instruction: Pa (did you mean PA, pa or tpa?)
;---
; the old trailing comment after directives that take no operand
	org $1000
m2	MACRO *header
	nop
	MEXIT *rest dropped
	swi
	ENDM *end
	m2 ; @1000 => A7
	ifdef NONE
	swi
	endif *done
	ldaa #1 ; @1001 => 86 01
	if 0
	swi
	else *other
	nop ; => A7
	endif * done
#ifdef NONE *c
	swi ; => -
#endif *c
	fcb 1 ; @1004 => 01
	even *pad ; => 00
	ldab #2 ; @1006 => C6 02
; a suggestion follows the macros defined since the same word was last asked about
	blinkk ; error: Unknown instruction: blinkk
blink	MACRO
	nop
	ENDM
	blinkk ; error: Unknown instruction: blinkk (did you mean blink?)
