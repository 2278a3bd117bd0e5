***********************************************************************
* Lab 4: a two-digit BCD counter on the seven-segment display
*
* BCD1 holds the count as two packed BCD digits. Each step adds two
* (DAA keeps it decimal, 98 rolls over to 00), shows both digits through
* the segment table and waits as long as the DIP switches say, in 10 ms
* units. The LED bar on port A shows the number of steps taken, in binary.
***********************************************************************
	include	"courselab.inc"

ROMStart EQU	$4000		; the include says so too
STEP	EQU	2 *Counts added each step
NDIG	EQU	2		; digits on the display

* variables
	org	RAMStart
BCD1	ds.b	1		; the count, packed BCD
ACC	ds.b	1		; segment code being written
Steps	ds.w	1		; steps taken
Digit	rmb	1		; index of the digit being shown

	org	ROMStart
Start	lds	#RAMEnd+1 *Stack at the top of RAM
	movb	#$FF,DDRA	*Port A drives the LED bar
	movb	#$FF,DDRB	*Port B drives the segments
	movb	#$0F,DDRP	*Low half of port P selects a digit
	ldab	DDRJ
	orab	#%00000010 *Define output ports
	stab	DDRJ
	bclr	PTJ,#%00000010	*LED bar on
	clr	DDRH		*Port H reads the switches
	movb	#$FF,PERH	*with pull-ups
	clr	BCD1
	clr	ACC
	movw	#0,Steps

Main	jsr	Add2		*BCD1 goes up by STEP
	jsr	Show
	ldaa	PTH		*PTH bits 3 to 0 set the delay
	anda	#%00001111
	inca
	jsr	Fade		*Wait A times 10 ms
	ldx	Steps
	inx
	stx	Steps
	xgdx
	stab	PORTA		*Steps, low byte, on the LED bar
	bra	Main

***********************************************************************
* Add2: BCD1 = BCD1 + STEP in BCD
***********************************************************************
Add2	ldaa	BCD1
	adda	#STEP
	daa			; 98 + 2 is 00, carry set
	staa	BCD1
	rts

***********************************************************************
* Show: tens digit, then ones digit, 1 ms each
***********************************************************************
Show	ldx	#SegTab *Segment codes of 0 to 9
	clr	Digit
	ldaa	BCD1
	lsra
	lsra
	lsra
	lsra			; tens
	bsr	Put
	ldaa	BCD1
	anda	#$0F		; ones
	inc	Digit
	bsr	Put
	movb	#$0F,PTP	*All digits off
	rts

* Put: the segments of digit A on the display position in Digit
Put	ldab	a,x		*Segment code
	stab	ACC
	ldy	#EnTab
	ldab	Digit
	movb	ACC,PORTB
	movb	b,y,PTP		*Enable that position only
	jsr	Wait1ms
	rts

***********************************************************************
* Fade: wait A times 10 ms (A from 1 to 16); keeps X
***********************************************************************
Fade	ldab	#10
Fade1	jsr	Wait1ms
	dbne	b,Fade1
	dbne	a,Fade
	rts

* Wait1ms: 1 ms of bus cycles; uses Y
Wait1ms	ldy	#MSCOUNT	*Passes of the loop below
W1	dbne	y,W1		; 3 cycles a pass
	rts
MSCOUNT	EQU	BUSCLK/3	; passes in 1 ms

***********************************************************************
* tables
***********************************************************************
SegTab	fcb	$3F,$06,$5B,$4F,$66	; 0 to 4
	fcb	$6D,$7D,$07,$7F,$6F	; 5 to 9
EnTab	fcb	%00001101,%00001110	; tens, ones
Title	fcc	"LAB4"
	fcb	0
Config	fcb	STEP,NDIG		; for the debugger

	org	$FFFE
	fdb	Start			; reset vector
	end
