* pcrel: PC-relative operands where GNU reads them alike: a label as the
* offset of PC (16 bits: the label lies over 255 bytes away), and 16-bit
* offsets that wrap
	org	$4000
start	ldaa	table,pc	; offset from the end of the instruction
	ldd	table+2,pcr
	leax	table,pcr
	leay	back,pc		; backward
	ldx	$F800,x		; a 16-bit offset that wraps
	ldy	$8000,sp
	bra	start
	fdb	0,0,0,0,0,0,0,0,0,0,0,0,0,0,0
	fdb	0,0,0,0,0,0,0,0,0,0,0,0,0,0,0
	fdb	0,0,0,0,0,0,0,0,0,0,0,0,0,0,0
	fdb	0,0,0,0,0,0,0,0,0,0,0,0,0,0,0
	fdb	0,0,0,0,0,0,0,0,0,0,0,0,0,0,0
	fdb	0,0,0,0,0,0,0,0,0,0,0,0,0,0,0
	fdb	0,0,0,0,0,0,0,0,0,0,0,0,0,0,0
	fdb	0,0,0,0,0,0,0,0,0,0,0,0,0,0,0
	fdb	0,0,0,0,0,0,0,0,0,0,0,0,0,0,0
	fdb	0,0,0,0,0,0,0,0,0,0,0,0,0,0,0
back	nop
	fdb	0,0,0,0,0,0,0,0,0,0,0,0,0,0,0
	fdb	0,0,0,0,0,0,0,0,0,0,0,0,0,0,0
	fdb	0,0,0,0,0,0,0,0,0,0,0,0,0,0,0
	fdb	0,0,0,0,0,0,0,0,0,0,0,0,0,0,0
	fdb	0,0,0,0,0,0,0,0,0,0,0,0,0,0,0
	fdb	0,0,0,0,0,0,0,0,0,0,0,0,0,0,0
	fdb	0,0,0,0,0,0,0,0,0,0,0,0,0,0,0
	fdb	0,0,0,0,0,0,0,0,0,0,0,0,0,0,0
	fdb	0,0,0,0,0,0,0,0,0,0,0,0,0,0,0
	fdb	0,0,0,0,0,0,0,0,0,0,0,0,0,0,0
table	fdb	1,2,3
	org	$FFFE
	fdb	start
