; OFFSET blocks: '*' is the block's own counter; ds, rmb, align, even,
; labels and equ stay inside; an instruction or data ends the block, and
; the section open before goes on at its next free address
	org $1000
	nop ; @1000 => A7
	offset 0
F_A	ds.b 1
F_B	ds.w 1
F_C	ds.l 1
F_SIZE	equ *
F_END	rmb 0
	align 4
F_AL	equ *
	even
	ldab #F_SIZE ; @1001 => C6 07
	fcb F_B,F_C,F_END,F_AL ; @1003 => 01 03 07 08
	offset 2
G_A	ds 1
G_HERE	equ *+1
	fdb G_HERE ; @1007 => 00 04
	offset 0
	ds 5
	dc.b 1 ; @1009 => 01
	offset 0
	ds 5
	fcc "ab" ; @100A => 61 62
	offset 0
	ds 5
	dc.w 2 ; @100C => 00 02
; the label of the line that ends a block is an address
	offset 0
	ds 9
here	ldx #here ; @100E => CE 10 0E
; ORG ends the block before its operand: '*' is the location counter there
	offset $40
	ds 2
	org *+2
	nop ; @1013 => A7
; an indented label with a colon before the instruction
	offset 0
	ds 1
   lbl: ldy #lbl ; @1014 => CD 10 14
	offset 0
	ds 3
	section
	section ; error: section ends an OFFSET block, and none is open
;---
; a distance (a difference of labels, a label minus '*', an equ of either)
; as an index offset takes the shortest form that holds it; as the offset of
; PC or PCR it is the offset itself, not a target
	org $2000
t1	nop ; @2000 => A7
t2	nop ; @2001 => A7
D12	equ t2-t1
	leas t2-t1,sp ; @2002 => 1B 81
	leas t1-t2,sp ; @2004 => 1B 9F
	ldaa t2-t1+20,x ; @2006 => A6 E0 15
	ldaa t2-t1+300,y ; @2009 => A6 EA 01 2D
	ldaa D12,x ; @200D => A6 01
	ldaa (D12),y ; @200F => A6 41
	ldaa [t2-t1,x] ; @2011 => A6 E3 00 01
	ldaa t2-t1,pc ; @2015 => A6 C1
	ldaa t2-t1,pcr ; @2017 => A6 C1
	ldaa [t2-t1,pcr] ; @2019 => A6 FB 00 01
	ldaa t2-t1+300,pc ; @201D => A6 FA 01 2D
	leax t1-*-4,pc ; @2021 => 1A F9 DB
	bset t2-t1,x,#1 ; @2024 => 0C 01 01
	movb t2-t1,x,1,y ; @2027 => 18 0A 01 41
	tbl t2-t1,pc ; @202B => 18 3D C1
; a label is an address as before: its offset keeps the 16-bit form
	ldaa t1,x ; @202E => A6 E2 20 00
	ldaa t1+1,x ; @2032 => A6 E2 20 01
	ldaa t1,pcr ; @2036 => A6 FA FF C6
;---
; named above its definition, a distance takes its form from a further
; assembly; an equ of a plain number keeps the 16-bit form
	org $3000
	ldaa u2-u1,x ; @3000 => A6 02
	ldaa u2-u1,pc ; @3002 => A6 C2
	ldaa [u2-u1,pcr] ; @3004 => A6 FB 00 02
	leax msg-*-4,pc ; @3008 => 1A CD
	ldab DIST,x ; @300A => E6 02
	ldab NUM,x ; @300C => E6 E2 00 03
	ldab far-u1,y ; @3010 => E6 EA 01 33
u1	ldab u4-u3,y ; @3014 => E6 41
u2	nop ; @3016 => A7
u3	nop ; @3017 => A7
u4	nop ; @3018 => A7
msg	fcc "hi" ; @3019 => 68 69
	ds 300
far	nop ; @3147 => A7
DIST	equ u2-u1
NUM	equ 3
;---
; forms only shrink: each shorter offset brings the labels after it nearer
	org $3800
	ldaa w2-w1,x ; @3800 => A6 E0 12
	ldaa w3-w1,x ; @3803 => A6 E0 18
w1	ldaa w3-w2,x ; @3806 => A6 06
	ldaa w3-w2,x ; @3808 => A6 06
	ldaa w3-w2,x ; @380A => A6 06
	ldaa w3-w2,x ; @380C => A6 06
	ldaa w3-w2,x ; @380E => A6 06
	ldaa w3-w2,x ; @3810 => A6 06
	ldaa w3-w2,x ; @3812 => A6 06
	ldaa w3-w2,x ; @3814 => A6 06
	ldaa w3-w2,x ; @3816 => A6 06
w2	ldaa w3-w2,x ; @3818 => A6 06
	ldaa w3-w2,x ; @381A => A6 06
	ldaa w3-w2,x ; @381C => A6 06
w3	nop ; @381E => A7
;---
; PC-relative edges: the offset +32767 as a number, a forward equ as the
; target (as if it stood above), TBL and ETBL with a PCR target
	org $1000
	ldaa $9003,pcr ; @1000 => A6 FA 7F FF
	ldaa L9003,pcr ; @1004 => A6 FA 7F FB
	ldaa TGT,pcr ; @1008 => A6 C6
	ldaa FAR,pcr ; @100A => A6 FA EF F4
	ldaa [TGT,pcr] ; @100E => A6 FB FF FE
	tbl tab,pcr ; @1012 => 18 3D C6
	etbl tab,PCR ; @1015 => 18 3F C3
	tbl FWDTAB,pcr ; @1018 => 18 3D C0
tab	fcb 1,2 ; @101B => 01 02
	tbl tab,pcr ; @101D => 18 3D DB
	tbl $2000,pcr ; error: Can't match operand types.
L9003	equ $9003
TGT	equ $1010
FAR	equ 2
FWDTAB	equ $101B
;---
; equs below their uses where an equ above works, and where the reading is
; an error today: an auto increment, a call's page, a trap number, a move's offset
	org $4000
	ldaa INC3,x+ ; @4000 => A6 32
	ldaa INC3,+y ; @4002 => A6 62
	staa INC3,sp- ; @4004 => 6A BD
	staa INC3,-x ; @4006 => 6A 2D
	call $8000,PAGE ; @4008 => 4A 80 00 05
	call fn,PAGE ; @400C => 4A 40 1B 05
	trap TRAPN ; @4010 => 18 30
	movb INC3,x,1,y ; @4012 => 18 0A 03 41
	movw #1,INC3,sp ; @4016 => 18 00 83 00 01
	ldaa INC9,x+ ; error: Value 9 does not fit in an auto-increment (1..8)
	call $8000,BIGPAGE ; error: Value 256 does not fit in 8 bits
	trap LOWN ; error: Value 32 is not a trap number (trap takes $30..$39 and $40..$FF)
	trap fn ; error: Can't match operand types.
	movb BIG,x,1,y ; error: Value 20 does not fit in 5 bits
fn	rtc ; @401B => 0A
INC3	equ 3
INC9	equ 9
PAGE	equ 5
BIGPAGE	equ $100
TRAPN	equ $30
LOWN	equ $20
BIG	equ 20
;---
; equs that name others twice, in a chain: each is weighed and evaluated
; once, however deep the chain (a distance: the offset's shortest form)
	org $5000
	ldaa C30,x ; @5000 => A6 00
	ldaa [C30,pcr] ; @5002 => A6 FB 00 00
c0	nop ; @5006 => A7
C30	equ C29+C29
C29	equ C28+C28
C28	equ C27+C27
C27	equ C26+C26
C26	equ C25+C25
C25	equ C24+C24
C24	equ C23+C23
C23	equ C22+C22
C22	equ C21+C21
C21	equ C20+C20
C20	equ C19+C19
C19	equ C18+C18
C18	equ C17+C17
C17	equ C16+C16
C16	equ C15+C15
C15	equ C14+C14
C14	equ C13+C13
C13	equ C12+C12
C12	equ C11+C11
C11	equ C10+C10
C10	equ C9+C9
C9	equ C8+C8
C8	equ C7+C7
C7	equ C6+C6
C6	equ C5+C5
C5	equ C4+C4
C4	equ C3+C3
C3	equ C2+C2
C2	equ C1+C1
C1	equ C0+C0
C0	equ c0-c0
	ldaa C30,x ; @5007 => A6 00
	bra C30 ; error: Symbol is not an address: C29
	trap C30 ; error: Can't match operand types.
