* words read two ways, forward equs, letter case and old comments
	org $1000
	ldy #BCDC *Address of the buffer
	jmp Add2
	ldab X
	staa d
	fdb endl-start,start+0x10,start+10h,FWD,PING
	ldaa #C1 *Character
	jsr Delay
start	ldaa #ff
BCDC	ds.b 3
Add2:	rts *Return
d	fcb 0
FWD	equ start+1
C1	equ 'A'
PING	equ PONG
PONG	equ PING
X	equ 5
X	equ 6
DELAY	rts
endl	nop
