; dollars: GNU as twin of dollars.asm
	.include "dollars.sinc"
X	=	0x12
X$1	=	0x34
	.sect	.rom,"ax"
main$:	lds	#UserRsrv$80
	ldaa	#0xFF
	staa	DD$RT
	movb	#Count$,PT$T
	ldx	#UserRsrv$C0
	ldab	#X$1
	ldaa	#X
	ldy	#tab$1
loop$1:	ldaa	1,x+
	dbne	b,loop$1
	ldd	Vec$2
	std	UserRsrv$80+2
	ldaa	#Count$-1
	bra	main$
tab$1:	.byte	Count$,X$1,0x10
	.word	Vec$1,Vec$2,tab$1
