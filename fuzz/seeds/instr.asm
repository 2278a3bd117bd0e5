	org $8000
tab	ldaa #$10
	ldab tab
	ldd 5,x
	ldx ,y
	ldy -1,sp
	lds 3,+x
	staa 3,-y
	stab 8,x+
	std 1,sp-
	ldaa b,y
	jmp d,pc
	jsr [d,x]
	ldab [16,sp]
	movb #1,$1000
	movw 2,x+,4,y
	bset $40,#$01
	brset 0,x,#$80,tab
	dbne x,tab
	ibeq b,tab
	tbne d,*
	tfr a,b
	exg d,x
	sex a,d
	call $8000,2
	call [d,x]
	lbra tab
	lbeq far
	beq tab
	emacs $1000
	trap $30
	leas -2,sp
	andcc #$FE
	orcc #%1
	cpd #0FFh
	addd #12t
	ldaa #'A'
	rmb 16
	rmb 32769
far	equ $FFFE
	fcb 1,,2
	end
	nop
