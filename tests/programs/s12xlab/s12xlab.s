; s12xlab: GNU as twin of s12xlab.asm (m68hc11-as -mm9s12x)
GPAGE	=	0x0010
PORTB	=	0x0001
DDRB	=	0x0003
TFLG1	=	0x004E
FARTAB	=	0x8000
TABPAGE	=	0x7F
NWORDS	=	32
Stack	=	0x3F00

	.sect	.ram,"aw",@nobits
Ticks:	.skip	4
Sum:	.skip	2
Sema:	.skip	1
Buf:	.skip	16
Delta:	.skip	2

	.sect	.rom,"ax"
Start:	lds	#Stack
	movb	#0xFF,DDRB
	clrw	Ticks
	clrw	Ticks+2
	clrw	Sum
	clr	Sema
	cli

Check:	movb	#TABPAGE,GPAGE
	ldx	#FARTAB
	clry
	ldab	#NWORDS
CkLoop:	gldd	2,x+
	leay	d,y
	dbne	b,CkLoop
	sty	Sum
	comw	Sum
	tstw	Sum
	bne	Take
	incw	Sum

Take:	btas	Sema,#0x01
	bcs	Take
	ldx	#Buf
	movw	Sum,0,x
	movw	Ticks+2,1000,x
	movw	2,x,[4,y]
	movb	#0x55,100,x
	movw	100,x,200,x
	bclr	Sema,#0x01

	ldd	Sum
	subd	Ticks+2
	sex	d,x
	std	Delta
	addx	#1
	subx	#1
	cpex	#0
	aslx
	asrx
	tstx
	ldy	#0x1234
	addy	Delta
	andy	#0x0FFF
	ory	#0x8000
	eory	#0x00FF
	stab	*PORTB
	gstaa	3,y
	gldab	[d,y]
	gsty	100,x
	gldx	Delta
	decx
	incy
	negw	2,x
	rolw	4,x
	lsrw	6,x
	jmp	Check

Tick:	pshcw
	incw	Ticks+2
	bne	TickOk
	incw	Ticks
TickOk:	movb	#0x01,TFLG1
	pulcw
	rti

	.sect	.vectick,"a"
	.word	Tick
	.sect	.vecreset,"a"
	.word	Start
