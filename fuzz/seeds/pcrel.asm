* PC-relative operands and 16-bit offsets
	org $4000
tbl	fdb 1,2
	ldaa tbl,PCR
	ldd [tbl,PCR]
	jmp [2,x]
	ldx -16,pcr
	ldy 300,PCR
	bset tbl,pcr,#1
	brclr 5,PCR,#$80,*
	ldaa $8000,x
	ldab $FFFF,y
	movb tbl,pcr,$1000
