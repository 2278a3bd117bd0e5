* a small program for the listing
	include "regs.inc"
FAST	equ 1
blink	MACRO
	ldaa #\1
	staa PORTB
	ENDM
	org $C000
start	lds #$1000
	movb #$FF,DDRB
	ifdef FAST
	blink $55
	else
	blink $AA
	endif
	jsr delay	; forward reference
	bra start
delay	ldx #$1234
	fcb 1,2,3,4,5,6,7
	rts
	org $FFFE
	fdb start
