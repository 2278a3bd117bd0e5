; ALIGN, EVEN and OFFSET
	org $1000
	nop ; @1000 => A7
	align 4 ; @1001 => 00 00 00
	nop ; @1004 => A7
	even ; @1005 => 00
	ALIGN 2 ; => -
	nop ; @1006 => A7
	align 1 ; => -
	align 16 ; @1007 => 00 00 00 00 00 00 00 00 00
	nop ; @1010 => A7
	org $10F0
	align 256 ; @10F0 => 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00
	align 256 ; => -
	nop ; @1100 => A7
	align 3 ; error: Alignment must be a power of two from 1 to 256.
	align 512 ; error: Alignment must be a power of two from 1 to 256.
	align 0 ; error: Alignment must be a power of two from 1 to 256.
;---
; an OFFSET block lays out a structure: its labels are constants, ds, rmb
; and align advance its counter, no byte is emitted, and ORG ends it with
; the location counter as it was
	org $2000
	nop ; @2000 => A7
	offset 0
NEXT	ds.w 1
KIND	ds.b 1
	even
VALUE	ds.l 1
SIZE	rmb 0
	org *
	ldaa KIND,x ; @2001 => A6 02
	ldd VALUE,y ; @2003 => EC 44
	leax SIZE,x ; @2005 => 1A 08
	ldd #NEXT ; @2007 => CC 00 00
;---
; SECTION ends a block too, and so does an instruction or data: the
; section open before goes on at its next free address
	org $3000
	offset $10
F1	ds 2
	nop ; @3000 => A7
	fcb 1 ; @3001 => 01
	section ; error: section ends an OFFSET block, and none is open
	fcb F1 ; @3002 => 10
	section ; error: section ends an OFFSET block, and none is open
; a field named again: the line reads the first field's value in its place,
; which is reported and never becomes a name (2 stays the number 2)
	org $3100
	offset 2
G1	ds 4
G1	ds 1 ; error: Redefinition of symbol: the label is an equ already.
	section
	ldaa #2 ; @3100 => 86 02
	fcb G1 ; => 02
;---
; an align with text after it pads nothing
	org $2001
	align 4 junk ; error: Unexpected text after the statement: junk
	nop ; @2001 => A7
