; spellings of other dialects that real code uses
; the short accumulator spellings of some course code: rows of the mnemonic table
	org $1000
	lda #1 ; @1000 => 86 01
	ldb $40 ; => D6 40
	sta $1234 ; => 7A 12 34
	stb 2,x ; => 6B 02
	ora #$F0 ; => 8A F0
	orb [d,y] ; => EA EF
	STA tbl ; => 7A 10 10
tbl	fcb 0 ; @1010 => 00
;---
; && and || (1 or 0, both operands evaluated) below | with C's precedence
	org $1000
	fdb 2&&3,2&&0,0||0,0||5 ; @1000 => 00 01 00 00 00 00 00 01
	fdb 1||0&&0,(1||0)&&0,2|1&&4 ; => 00 01 00 00 00 01
	fdb 1==1&&2>1,0&&1/0 ; => 00 01 | error: Division by zero.
	ldaa #lab&&1 ; => 86 01
lab	fcb 0
