; equ, org, rmb, fcb, fdb and end
	org $1000
; value texts of equ, read back through data words that use them before
; they are defined (a use after the definition would be substituted instead)
	fdb e_hex,e_neg,e_chr,e_dq,e_str,e_ff,e_expr ; @1000 => 00 10 FF FF 00 41 00 41 00 00 00 FF 00 00 | error: Undefined symbol: table
e_hex	equ $10
e_neg	equ -1
e_chr	equ 'A'
e_dq	equ "A"
e_str	equ "hi"
e_ff	equ ff
e_expr	equ table+2
e_then	equ 5 nop ; @100E => A7
	fdb colon_eq ; @100F => 00 09
colon_eq:	equ 9
noval	equ ; error: Expected integer, string, literal char or symbol
	fdb noval ; @1011 => 00 00 | error: Undefined symbol: noval
	equ 5 ; error: equ needs a label: NAME equ VALUE
	EQU 5 ; error: equ needs a label: NAME equ VALUE

	org $2000
	org ; error: Expected integer
	org $3000 junk ; error: Expected end-of-line
	nop ; @3000 => A7
	ORG $2000
	nop ; @2000 => A7
	org -1
	nop ; @FFFF => A7
	nop ; @0000 => A7 | error: Warning: The location counter passed $FFFF and wrapped to $0000

	org $4000
	rmb 16 ; @4000
	nop ; @4010 => A7
	rmb -1 ; error: Integer out of range
	rmb 32769 ; error: Integer out of range
	rmb ; error: Expected integer
	nop ; @4011 => A7
	rmb 32768 ; @4012
	nop ; @C012 => A7
	rmb 2 junk ; error: Unexpected text after the statement: junk
	nop ; @C013 => A7

	org $5000
	fcb 1,"hi",'A',f_sym ; @5000 => 01 68 69 41 07
	fcb 1,,2 ; error: Expected string, char, or integer
	fcb 256,-1,$1FF ; => 00 FF FF | error: Warning: Value 256 truncated to $00 | error: Warning: Value 511 truncated to $FF
	fcb "" ; => -
	fcb 'AB' ; => 41 42
	fcb "a;b" ; => 61 3B 62
	fcb ; error: Expected string, char, or integer
	fcb 9, ; error: Expected string, char, or integer
	fdb 9, ; error: Expected label or integer
	fcb 2 3 ; error: Unexpected text after the statement: 3
	fdb -1,$12345,0 ; => FF FF 23 45 00 00 | error: Warning: Value 74565 truncated to $2345
	fdb 1,,2 ; error: Expected label or integer
	fdb "hi" ; error: Expected label or integer, found "hi"
	fdb "A" ; => 00 41
	fdb #1 ; error: Expected label or integer, found #1
	fcbx 1 ; error: Unknown instruction: fcbx (did you mean fcb?)
f_sym	equ 7
;---
	org $6000
	nop ; @6000 => A7
	end this text is not read ; error: Warning: 3 lines after end are not assembled
	nop ; => -
	fcb 1,,2 ; => -
	bogus line ; => -
