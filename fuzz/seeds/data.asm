* data directives and equ chains
	org $800
c	equ b+1
b	equ a*2
a	equ 3
	dc.b 1,2,c
	dc.w b,$1234
	dc.l 1
	ds.b 2
	ds.w 1
	ds.l 1
	fcc "text"
	fcc /slash/
	db 1
	dw 2
	fcb 256
	fdb 65536
	rmb 4
	lda #1
	sta $10
	ora #2
	orb #3
