a	nop
b	nop
	nopx
	fcb "un
	ldaa
	nop
