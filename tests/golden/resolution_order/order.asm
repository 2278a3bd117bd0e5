; resolution messages: newest symbol first, and newest use first within a symbol
	org $1000
start	fdb zeta
	fdb alpha
	bra far_away
	fdb alpha
	ldaa #big
	beq not_label
	bra start
	fcb big+1
	org $1200
far_away:
	org $0200
big:
not_label	equ 5
