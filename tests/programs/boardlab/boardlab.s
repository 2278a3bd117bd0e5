; boardlab: GNU as twin of boardlab.asm, the macros written out
	.include "boardlab.sinc"

CR	=	0x0D
LF	=	0x0A
NMSG	=	4
NPAT	=	8

	.sect	.ram,"aw",@nobits
ACC:	.skip	1
BCD:	.skip	2
Count:	.skip	1
	.skip	0x40
StkTop:

	.sect	.rom,"ax"
Start:	lds	#StkTop
	ldaa	#0xFF
	staa	*DDRB
	ldab	DDRJ
	orab	#0b00000010
	stab	DDRJ
	bclr	PTJ,#0b00000010
	clr	DDRH
	clr	ACC
	movw	#0,BCD
	clr	Count
; print "Lab 6: message board"
	ldx	#text1
	jsr	PutStr
	bra	done1
text1:	.ascii	"Lab 6: message board"
	.byte	CR,LF,0
done1:
; print <Set the switches, then watch>
	ldx	#text2
	jsr	PutStr
	bra	done2
text2:	.ascii	"Set the switches, then watch"
	.byte	CR,LF,0
done2:

Main:	ldaa	PTH
	anda	#NMSG-1
	staa	ACC
	lsla
	ldx	#MsgTab
	ldx	a,x
	jsr	PutStr
	jsr	Add2
	ldaa	BCD+1
	staa	*PORTB
; delay 250,4
	ldab	#4
again3:	ldaa	#250
inner3:	jsr	Ms1
	dbne	a,inner3
	dbne	b,again3
	jsr	FADE
	inc	Count
	bra	Main

Add2:	ldaa	BCD+1
	adda	#2
	daa
	staa	BCD+1
	ldaa	BCD
	adca	#0
	daa
	staa	BCD
	rts

FADE:	ldx	#Pattern
	ldab	#NPAT
FADE1:	ldaa	1,x+
	brclr	Count,#1,Even
	oraa	#0b10000000
Even:	staa	*PORTB
	pshb
; delay 20
	ldab	#1
again4:	ldaa	#20
inner4:	jsr	Ms1
	dbne	a,inner4
	dbne	b,again4
	pulb
	dbne	b,FADE1
; delay: nothing
	rts

PutStr:	ldab	1,x+
	beq	PutEnd
PutWait: brclr	*SCI0SR1,#TDRE,PutWait
	stab	*SCI0DRL
	bra	PutStr
PutEnd:	rts

Ms1:	ldy	#8000
Ms1a:	dbne	y,Ms1a
	rts

MsgTab:	.word	Msg0,Msg1,Msg2,Msg3
Msg0:	.ascii	"Good morning"
	.byte	CR,LF,0
Msg1:	.ascii	"Hello, board"
	.byte	CR,LF,0
Msg2:	.ascii	"Lab 6; step 2"
	.byte	CR,LF,0
Msg3:	.ascii	"Bye"
	.byte	CR,LF,0
Pattern: .byte	0x01,0x03,0x07,0x0F,0x1E,0x3C,0x78,0x70

	.sect	.vectors,"a"
	.word	Start
	.end
