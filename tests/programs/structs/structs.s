; structs: GNU as twin of structs.asm
RAMSTART =	0x1000
CODE	=	0x4000

	.sect	.ram,"aw",@nobits
pool:	.skip	300
poolend:

	.struct	0
N_KIND:	.skip	1
N_FLAGS: .skip	1
N_NEXT:	.skip	2
N_DATA:	.skip	3
N_SIZE:

	.sect	.rom,"ax"
start:	ldx	#nodes
	ldaa	N_KIND,x
	ldd	N_NEXT,x
	leas	-N_SIZE,sp
	ldab	#N_SIZE
	leas	N_SIZE,sp

	.struct	0
P_X:	.skip	2
P_Y:	.skip	2
P_SIZE:

	.sect	.rom,"ax"
	ldy	#pool
	ldd	P_Y,y
	std	P_X,y
	leay	P_SIZE,y
	leas	SpSubEnd-SpSub,sp
	leas	SpSub-SpSubEnd,sp
	ldaa	msgend-msg,x
	ldaa	[msgend-msg,x]
	movb	msgend-msg,x,1,y
	ldab	msgend-msg,y
	bset	msgend-msg,x,#1
	ldx	#msg
	ldaa	msgend-.,x
	ldy	poolend-pool,x
SpSub:	nop
	nop
SpSubEnd:
	rts
msg:	.ascii	"hello"
msgend:
nodes:	.byte	1,2
	.word	0
	.byte	3,4,5
