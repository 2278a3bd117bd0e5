; courselab: GNU as twin of courselab.asm
	.include "courselab.sinc"

ROMStart =	0x4000
STEP	=	2
NDIG	=	2

	.sect	.ram,"aw",@nobits
BCD1:	.skip	1
ACC:	.skip	1
Steps:	.skip	2
Digit:	.skip	1

	.sect	.rom,"ax"
Start:	lds	#RAMEnd+1
	movb	#0xFF,DDRA
	movb	#0xFF,DDRB
	movb	#0x0F,DDRP
	ldab	DDRJ
	orab	#0b00000010
	stab	DDRJ
	bclr	PTJ,#0b00000010
	clr	DDRH
	movb	#0xFF,PERH
	clr	BCD1
	clr	ACC
	movw	#0,Steps

Main:	jsr	Add2
	jsr	Show
	ldaa	PTH
	anda	#0b00001111
	inca
	jsr	Fade
	ldx	Steps
	inx
	stx	Steps
	xgdx
	stab	*PORTA
	bra	Main

Add2:	ldaa	BCD1
	adda	#STEP
	daa
	staa	BCD1
	rts

Show:	ldx	#SegTab
	clr	Digit
	ldaa	BCD1
	lsra
	lsra
	lsra
	lsra
	bsr	Put
	ldaa	BCD1
	anda	#0x0F
	inc	Digit
	bsr	Put
	movb	#0x0F,PTP
	rts

Put:	ldab	a,x
	stab	ACC
	ldy	#EnTab
	ldab	Digit
	movb	ACC,PORTB
	movb	b,y,PTP
	jsr	Wait1ms
	rts

Fade:	ldab	#10
Fade1:	jsr	Wait1ms
	dbne	b,Fade1
	dbne	a,Fade
	rts

Wait1ms: ldy	#MSCOUNT
W1:	dbne	y,W1
	rts
MSCOUNT	=	BUSCLK/3

SegTab:	.byte	0x3F,0x06,0x5B,0x4F,0x66
	.byte	0x6D,0x7D,0x07,0x7F,0x6F
EnTab:	.byte	0b00001101,0b00001110
Title:	.ascii	"LAB4"
	.byte	0
Config:	.byte	STEP,NDIG

	.sect	.vectors,"a"
	.word	Start
	.end
