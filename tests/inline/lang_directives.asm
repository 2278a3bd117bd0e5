; other spellings of the data, reserve, include and listing directives
	org $1000
tbl:
	db 1,2 ; @1000 => 01 02
	dc.b 'A',"bc",3+4 ; => 41 62 63 07
	DB $FF ; => FF
	Dc.B 0 ; => 00
	fcb 'AB',1 ; => 41 42 01
	db 'it',"is" ; => 69 74 69 73
	dc.b 'a;b' ; => 61 3B 62
; fcc: one text between quotes or any other delimiter
	fcc "ab" ; => 61 62
	fcc 'x y' ; => 78 20 79
	fcc /a;b/ ; => 61 3B 62
	fcc |q"| ; => 71 22
	FCC "A" ; => 41
; words of 16 and 32 bits
	dw $1234,1+1 ; => 12 34 00 02
	dc.w tbl,fwd+1 ; => 10 00 20 01
	DW -1 ; => FF FF
	dc.l $12345678,-1 ; => 12 34 56 78 FF FF FF FF
	dc.l tbl,fwd+1 ; => 00 00 10 00 00 00 20 01
	DC.L 1 ; => 00 00 00 01
; reserve: bytes, words and long words, within the byte limit of rmb
	org $2000
fwd:
	ds 3 ; @2000
	nop ; @2003 => A7
	ds.b 2 ; @2004
	nop ; @2006 => A7
	ds.w 2 ; @2007
	nop ; @200B => A7
	ds.l 2 ; @200C
	nop ; @2014 => A7
	DS.W 1 ; @2015
	nop ; @2017 => A7
	ds 0
	nop ; @2018 => A7
	org $3000
	ds.w 16384 ; @3000
	nop ; @B000 => A7
	ds.w 16385 ; error: Integer out of range
	ds.l 8193 ; error: Integer out of range
	ds -1 ; error: Integer out of range
	org $4000
	ds.l 8192 ; @4000
	nop ; @C000 => A7
;---
; directives that are accepted and do nothing
	org $1000
	xdef main ; => -
	xref ext_a ; => -
	xrefb ext_b ; => -
	absentry main ; => -
	list ; => -
	nolist ; => -
	page ; => -
	title "a program" ; => -
	nol ; => -
	XDEF main ; => -
	Title "x" ; => -
	LIST ; => -
main	nop ; @1000 => A7
; fail reports its text as an error, and the source goes on
	fail "table too long" ; error: table too long
	nop ; @1001 => A7
	FAIL "again" ; error: again
	nop ; @1002 => A7
;---
; include without '$': a file that cannot be opened is reported at its line
; (no "Unknown instruction"), and the source goes on
	org $1000
	include "nosuch.inc" ; => - | error: Cannot open include file "nosuch.inc": No such file or directory (searched: .)
	include 'nosuch.inc' ; => - | error: Cannot open include file "nosuch.inc": No such file or directory (searched: .)
	include nosuch.inc ; => - | error: Cannot open include file "nosuch.inc": No such file or directory (searched: .)
	INCLUDE "nosuch.inc" ; => - | error: Cannot open include file "nosuch.inc": No such file or directory (searched: .)
	nop ; @1000 => A7
