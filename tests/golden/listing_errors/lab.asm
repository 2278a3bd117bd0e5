; A lab program with mistakes: each diagnostic stands under its line in
; the listing, those found at the end (undefined, out of range) too; the
; include read twice has its mistakes under each reading.
	include "ports.inc"
	org $4000
start	lds #$3F00
	ldaa #300
	staa PORTB
	bra far
	lddaa #1
loop	dec count
	bne loop
	jsr Delay
	ldab ghost
	bogus
	ds 200
far	rts
delay	rts
count	ds 1
	include "ports.inc"
