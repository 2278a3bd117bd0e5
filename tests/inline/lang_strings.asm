; Equ names inside strings: replaced, as the original language defines, with
; a warning once per name and line. Expectations stay free of equ names
; (substitution rewrites comments too); the second ';' opens them.
START	equ	1
CR	equ	$0D
LF	equ	10
	org	$1000
	dc.b	"START",0	; @1000 => 31 00 | error: Warning: START inside a string is replaced by its value 1
	fcc	"CR LF"	; => 31 33 20 31 30 | error: Warning: CR inside a string is replaced by its value 13 | error: Warning: LF inside a string is replaced by its value 10
	fcc	"START START"	; => 31 20 31 | error: Warning: START inside a string is replaced by its value 1
	fcb	"START",START,'START'	; => 31 01 31 | error: Warning: START inside a string is replaced by its value 1
	fcc	'CR'	; => 31 33 | error: Warning: CR inside a string is replaced by its value 13
	fcc	/CR it's/	; => 31 33 20 69 74 27 73 | error: Warning: CR inside a string is replaced by its value 13
msg:	fcc	#LF#	; => 31 30 | error: Warning: LF inside a string is replaced by its value 10
	fcb	'"',CR,'"'	; => 22 0D 22
	fcb	START	; "START" and 'CR' in the comment ; => 01
* a comment line's "START" and it's 'CR' are no strings
	fcc	"CRLF"	; => 43 52 4C 46
	ldaa	#'LF'	; error: Warning: LF inside a string is replaced by its value 10 | error: Expected integer or symbol: '10'
;--- a $macro body: replaced where it is recorded, and in an expansion where the call's text is
START	equ	1
CR	equ	$0D
	org	$1000
$macro	SHOW
	fcc	"START"	; error: Warning: START inside a string is replaced by its value 1
	fcc	%1
$macroend
	SHOW	"CR"	; @1000 => 31 31 33 | error: Warning: CR inside a string is replaced by its value 13
;--- a macro in the common syntax: its lines are read with the call's line number
START	equ	1
	org	$1000
SHOW	MACRO
	fcc	"START"
	fcc	"\1 START"
	ENDM
	SHOW	x	; @1000 => 31 78 20 31 | error: Warning: START inside a string is replaced by its value 1
;--- a string equ below its use as a data byte: its bytes, as when it stands above; the addresses after them move
	org	$1000
	ldx	#tail	; @1000 => CE 10 13
	fcb	S	; @1003 => 41 42
	fcb	1,S,2	; @1005 => 01 41 42 02
	db	E	; => -
	dc.b	S,S	; @1009 => 41 42 41 42
	fcb	C	; @100D => 43
	fcb	S+1	; @100E => 01
	fdb	S	; @100F => 00 00
	ldaa	#S	; @1011 => 86 00
tail	fcb	S	; @1013 => 41 42
S	equ	"AB"
E	equ	""
C	equ	"C"
	fcb	S	; @1015 => 41 42
