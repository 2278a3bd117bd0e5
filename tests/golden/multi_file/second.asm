; the second file continues where the first stopped, until an operand error
helper	ldab entry
	rts
	ldaa
	nop
	ldaa #300
