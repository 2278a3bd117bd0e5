; misread: GNU as twin of misread.asm
RAMSTART =	0x1000
ROMStart =	0x4000
ROMStart =	0x4000

	.sect	.ram,"aw",@nobits
BCDC:	.skip	3
BCD1:	.skip	1
buf:	.skip	0x10
ACC:	.skip	2

	.sect	.rom,"ax"
start:	ldy	#BCDC
	staa	BCD1
	ldd	ACC
	ldaa	BCDC+2
	jmp	Add2
Add2:	ldaa	CH
	ldab	#3
EACH:	decb
	bne	EACH
	bra	ACH
ACH:	jmp	Add2
	ldaa	#0xFF
	ldx	#start+2
	ldd	start
	ldy	#start+0x10
	ldx	endl-start,x
	ldaa	#0x1F
	ldab	*0x1F
	ldaa	0x1F,x
	ldd	#0x100*2
HX	=	0x20
	ldaa	#HX
	ldaa	FWD
	ldaa	#C1
	ldaa	SMALL
	bra	.

CH:	.word	endl-start
	.word	ROMStart+endl	; start+endl, start being at ROMStart
	.word	start+5
	.word	start+0x10
	.word	NM
	.word	0xBEEF
	.byte	0x1F
	.word	0x1F00
L:	nop
FWD	=	L+1
NM	=	start
C1	=	'A
SMALL	=	0x40
endl:

	.sect	.vectors,"a"
	.word	start
