; expressions that name a label: extended and 16-bit index forms, references
; resolved after the last line, with the range check of their field
	org $0040
zp	rmb 2 ; error: (This is the definition): zp
	org $1000
tbl	fcb 1,2,3,4 ; @1000 => 01 02 03 04 | error: (This is the definition): tbl
tbl_end:
	ldaa zp*1 ; @1004 => B6 00 40
	ldaa (zp) ; => B6 00 40
	staa zp+1*1 ; => 7A 00 41
	ldaa (zp-zp+1),x ; => A6 01
	ldaa zp,x ; => A6 E2 00 40
	ldaa tbl+2*3,y ; => A6 EA 10 06
	ldaa [tbl,y] ; => A6 EB 10 00
	ldaa [fwd+2,x] ; => A6 E3 20 02
	ldaa fwd,sp ; => A6 F2 20 00
	ldx #tbl+2*3 ; => CE 10 06
	ldd #tbl_end - tbl ; => CC 00 04
	ldd #(fwd-tbl) ; => CC 10 00
	ldaa #fwd>>8 ; => 86 20
	ldab #(fwd+$34)&$FF ; => C6 34
	ldaa #tbl_end-tbl*1 ; => 86 04
	fdb tbl+(1-2),fwd*2,fwd/fwd ; => 0F FF 40 00 00 01
	fcb (fwd>>8)+1,(tbl_end-tbl)*2 ; => 21 08
	dc.w -tbl,~fwd ; => F0 00 DF FF
	jmp fwd+2*2 ; => 06 20 04
	jsr (fwd) ; => 16 20 00
	bset zp*1,#1 ; => 1C 00 40 01
	movb #1,tbl+1*2 ; => 18 0B 01 10 02
; symbol tails are arithmetic; one decimal offset keeps the older reading
	ldd #fwd-tbl ; => CC 10 00
	fdb tbl+1-2,tbl+1+1,tbl+ff ; => 0F FF 10 02 10 FF
	ldaa zp+1 ; => B6 00 41
; branch targets
back	bra back+2*1 ; => 20 00
	bne (back) ; => 26 FC
	dbeq x,(fwd-fwd+back) ; => 04 15 F9
; the first label names the field's range error
	ldaa #fwd*1 ; => 86 AA | error: Operand value out of range: fwd (value 8192 does not fit in 8 bits)
	ldaa #tbl*0+fwd ; => 86 AA | error: Operand value out of range: tbl (value 8192 does not fit in 8 bits)
	fcb zp*8 ; => 00 | error: Operand value out of range: zp (value 512 does not fit in 8 bits)
	ldaa #nosuch*2 ; => 86 AA | error: Undefined symbol: nosuch
	fdb tbl+ghost*2 ; => 00 00 | error: Undefined symbol: ghost
; equ with a label: the value text is the expression in parentheses
L4	equ tbl+2*2
L1	equ tbl+1
	fdb L4*2 ; => 20 08
	ldaa L4 ; => B6 10 04
	ldaa L4,x ; => A6 E2 10 04
	fdb L1*2 ; => 10 02
	org $2000
fwd	nop ; @2000 => A7 | error: (This is the definition): fwd
;---
; org, rmb and ds need their value at once
	org $1000
first	nop ; @1000 => A7
	org first+$100
	nop ; @1100 => A7
	rmb first-$F00 ; @1101
	nop ; @1201 => A7
	org later ; error: Undefined symbol: later
	nop ; @1202 => A7
	rmb later*2 ; error: Undefined symbol: later
	nop ; @1203 => A7
	ds later ; error: Undefined symbol: later
	nop ; @1204 => A7
later	nop ; @1205 => A7
;---
; division by zero, when the expression is read and when it is resolved
	org $1000
	ldaa #1/0 ; error: Division by zero.
	nop ; @1000 => A7
	rmb 4/(2-2) ; error: Division by zero.
	nop ; @1001 => A7
	org 1%0 ; error: Division by zero.
	nop ; @1002 => A7
	fdb 10/(zz-zz) ; @1003 => 00 00 | error: Division by zero.
	ldaa #5%(zz-zz) ; @1005 => 86 AA | error: Division by zero.
	ldx #zz/(zz-zz) ; @1007 => CE AA AA | error: Division by zero.
	nop ; @100A => A7
zz	nop ; @100B => A7
; dc.l of a symbolic value keeps all 32 bits: a label alone, a negative
; difference, an equ above 16 bits
	org $1100
lo	dc.l lo,lo-hi,BIG,BIG+1 ; @1100 => 00 00 11 00 FF FF FF F0 00 01 86 A0 00 01 86 A1
hi	nop ; @1110 => A7
BIG	equ 100000
