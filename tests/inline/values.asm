; values outside their fields: data keeps its low bits with a warning; an
; address or a 16-bit operand outside -32768..65535 is an error, and its
; statement emits nothing
	org $1000
; data bytes take -128..255, data words -32768..65535
	fcb 300 ; => 2C | error: Warning: Value 300 truncated to $2C
	fcb -129 ; => 7F | error: Warning: Value -129 truncated to $7F
	db 256,255,-128 ; => 00 FF 80 | error: Warning: Value 256 truncated to $00
	dc.b $1FF ; => FF | error: Warning: Value 511 truncated to $FF
	fcb -128,255,'A' ; => 80 FF 41
	fdb $12345 ; => 23 45 | error: Warning: Value 74565 truncated to $2345
	dw -32769 ; => 7F FF | error: Warning: Value -32769 truncated to $7FFF
	dc.w 65536,-32768,65535 ; => 00 00 80 00 FF FF | error: Warning: Value 65536 truncated to $0000
	fdb -1 ; => FF FF
; a data word whose value is known at the end is judged there
	fdb w_late ; => 23 45 | error: Warning: Value 74565 truncated to $2345
	fdb w_neg ; => 7F FF | error: Warning: Value -32769 truncated to $7FFF
w_late equ $12345
w_neg equ -32769
;---
; addresses and 16-bit immediates: -32768..65535
	org $1000
	jmp $10000 ; => - | error: Value $10000 is out of the 16-bit range
	ldaa $10000 ; => - | error: Value $10000 is out of the 16-bit range
	ldd #$12345 ; => - | error: Value $12345 is out of the 16-bit range
	ldx #-32769 ; => - | error: Value -$8001 is out of the 16-bit range
	jsr -32769 ; => - | error: Value -$8001 is out of the 16-bit range
	staa $FFFF+1 ; => - | error: Value $10000 is out of the 16-bit range
	ldd #-32768 ; @1000 => CC 80 00
	ldd #65535 ; => CC FF FF
; a negative address is kept as before: -128..-1 the direct page, below that extended
	ldaa -1 ; => 96 FF
	ldaa -129 ; => B6 FF 7F
	jmp -32768 ; => 06 80 00
; the other places of an address: bit operations, call, moves, branches
	bset $10032,#6 ; => - | error: Value $10032 is out of the 16-bit range
	brclr $10000,#1,* ; => - | error: Value $10000 is out of the 16-bit range
	call $10000,1 ; => - | error: Value $10000 is out of the 16-bit range
	movb #1,$10000 ; => - | error: Value $10000 is out of the 16-bit range
	movw $10000,$1000 ; => - | error: Value $10000 is out of the 16-bit range
	lbra $12345 ; => - | error: Value $12345 is out of the 16-bit range
	bra $11000 ; => - | error: Value $11000 is out of the 16-bit range
	dbne a,$11000 ; => - | error: Value $11000 is out of the 16-bit range
	brset 0,x,#1,-40000 ; => - | error: Value -$9C40 is out of the 16-bit range
	ldaa $12345,pcr ; => - | error: Value $12345 is out of the 16-bit range
	ldaa [-40000,pcr] ; => - | error: Value -$9C40 is out of the 16-bit range
	bset $10000,pcr,#1 ; => - | error: Value $10000 is out of the 16-bit range
	call $10000,pcr,1 ; => - | error: Value $10000 is out of the 16-bit range
	nop ; @100E => A7
;---
; an equ above its use: its value stands in the line, as a number
	org $1000
BAD equ $FFFF
	bset BAD+51,#6 ; => - | error: Value $10032 is out of the 16-bit range
	ldd #BAD+1 ; => - | error: Value $10000 is out of the 16-bit range
	ldd #BAD ; @1000 => CC FF FF
;---
; a value known at the end: the same error at the use, its placeholder bytes kept
	org $1000
	ldd #BIG ; => CC AA AA | error: Value $12345 is out of the 16-bit range
	jmp BIG ; => 06 AA AA | error: Value $12345 is out of the 16-bit range
	ldd #NEG ; => CC AA AA | error: Value -$11170 is out of the 16-bit range
	ldaa BIG,x ; => A6 E2 AA AA | error: Value $12345 is out of the 16-bit range
	jmp here+$10000 ; => 06 AA AA | error: Value $1101E is out of the 16-bit range
	lbra here+$10000 ; => 18 20 AA AA | error: Value $1101E is out of the 16-bit range
	ldaa here+$10000,pcr ; => A6 FA AA AA | error: Value $1101E is out of the 16-bit range
	ldd #FIT ; => CC FF FF
	jmp MINUS ; => 06 80 00
BIG equ $12345
NEG equ -70000
FIT equ $FFFF
MINUS equ -32768
here nop
;---
; org: outside the range an error, and the location counter stays
	org $1000
	nop ; => A7
	org $12345 ; error: Value $12345 is out of the 16-bit range
	nop ; @1001 => A7
	org -32769 ; error: Value -$8001 is out of the 16-bit range
	nop ; @1002 => A7
	org -1
	nop ; @FFFF => A7
;---
;---
; the location counter passing $FFFF: one warning for each wrap, at the
; statement whose bytes or reserved space cross the top
	org $FFFF
	fdb $1234 ; @FFFF => 12 34 | error: Warning: The location counter passed $FFFF and wrapped to $0000
;---
	org $FFFE
	ldx #1 ; @FFFE => CE 00 01 | error: Warning: The location counter passed $FFFF and wrapped to $0000
;---
; (the items of a list that follow the wrap are found at $0000)
	org $FFFF
	fcb 1,2,3 ; @0000 => 02 03 | error: Warning: The location counter passed $FFFF and wrapped to $0000
	nop ; @0002 => A7
;---
	org $FFF8
	fcc "ABCDEFGHIJ" ; @FFF8 => 41 42 43 44 45 46 47 48 49 4A | error: Warning: The location counter passed $FFFF and wrapped to $0000
;---
	org $FFF0
	ds 17 ; @FFF0 | error: Warning: The location counter passed $FFFF and wrapped to $0000
	nop ; @0001 => A7
;---
; a statement that ends exactly at the top is no wrap; one that follows it is
	org $FFFE
	fdb $5678 ; @FFFE => 56 78
	org $2000
	nop ; @2000 => A7
	org $FFF0
	ds 16 ; @FFF0
;---
	org $FFFD
	ldx #1 ; @FFFD => CE 00 01
;---
	org $FFFE
	fdb $9ABC ; @FFFE => 9A BC
	nop ; @0000 => A7 | error: Warning: The location counter passed $FFFF and wrapped to $0000
	nop ; @0001 => A7
;---
; an OFFSET block's counter stays within 16 bits: its fields lie in
; -32768..65535, and the counter reaches $10000 at most (after a field at the top)
	org $1000
	offset 2147483647 ; error: Value $7FFFFFFF is out of the 16-bit range
	offset -32769 ; error: Value -$8001 is out of the 16-bit range
	offset $FFFE
F_A	ds.b 1
F_B	ds.b 1
	ds.b 1 ; error: Value $10001 is out of the 16-bit range
F_C	align 4
	ds.w 1 ; error: Value $10002 is out of the 16-bit range
	offset -32768
F_D	ds.l 1
	section
	fdb F_A,F_B,F_D ; @1000 => FF FE FF FF 80 00
	ldd #F_C ; => - | error: Value $10000 is out of the 16-bit range
