; bare words of hexadecimal digits and lone index registers: numbers and the
; zero-offset form, unless the run defines a symbol of that spelling; then
; every use is the symbol, above or below its definition
	org $1000
	ldaa #ff ; @1000 => 86 FF
	ldaa #BEEF&$FF ; @1002 => 86 EF
	jmp Add2 ; @1004 => 06 10 0D
	ldy #BCDC ; @1007 => CD 10 0A
BCDC	rmb 3
Add2:	jmp Add2 ; @100D => 06 10 0D
	ldaa CH ; @1010 => B6 10 16
	ldab EACH+1 ; @1013 => F6 10 18
CH	nop ; @1016 => A7
EACH	fcb 1,2 ; @1017 => 01 02
	fdb add2 ; @1019 => AD D2 | error: Warning: add2 read as a number; Add2 is a symbol (defined at lang_words.asm:10).
; a lone index register
	ldab X ; @101B => E6 00
	staa y ; @101D => 6A 40
	movb #'0',X ; @101F => 18 08 00 30
	jmp sp ; @1023 => 05 80
	bset x,#1 ; @1025 => 0C 00 01
;---
; a symbol X: a lone X is that symbol, on every line
	org $1000
	ldab X ; @1000 => F6 10 09
	ldaa Y ; @1003 => A6 40
	ldaa X,y ; @1005 => A6 EA 10 09
X	fcb 0 ; @1009 => 00
;---
; A, B and D stay registers where one can stand; where none can, a symbol
	org $1000
	ldaa d,x ; @1000 => A6 E6
	staa d ; @1002 => 7A 10 09
	ldab a ; @1005 => F6 10 0A
	nop ; @1008 => A7
d	fcb 0 ; @1009 => 00
a	fcb 0 ; @100A => 00
;---
; with no symbol of that name, A alone is the register it always was
	org $1000
	nop ; @1000 => A7
	staa a ; error: Illegal register: a does not stand alone here
	nop ; => A7
