; the second file continues where the first stopped; an operand error drops only its line
helper	ldab entry
	rts
	ldaa
	nop
	ldaa #300
