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
