; table-driven instructions: the first opcode row whose mode fits wins
	org $0040
low40:
early_equ	equ $40
	org $1000
	inx ; => 08
	nop ; => A7
	aba ; => 18 06
	tab ; => 18 0E
	cba ; => 18 17
	idiv ; => 18 10
	mem ; => 01
	rts ; => 3D
	stop ; => 18 3E
	clra ; => 87
	tstb ; => D7

; immediates: 8 bits take -128..255, 16 bits -32768..65535
	ldaa #$12 ; => 86 12
	ldaa #255 ; => 86 FF
	ldaa #-128 ; => 86 80
	ldaa #256 ; => - | error: Value 256 does not fit in 8 bits
	ldaa #-129 ; => - | error: Value -129 does not fit in 8 bits
	ldaa #300 ; => - | error: Value 300 does not fit in 8 bits
	ldaa #'A' ; => 86 41
	ldd #$1234 ; => CC 12 34
	ldd #65535 ; => CC FF FF
	ldd #-65536 ; => - | error: Value -$10000 is out of the 16-bit range
	ldd #-1 ; => CC FF FF
	ldd #65536 ; => - | error: Value $10000 is out of the 16-bit range
	ldd #-65537 ; => - | error: Value -$10001 is out of the 16-bit range
	ldaa #imm_late ; => 86 05
	ldd #imm_late ; => CC 00 05
	ldx #$1234 ; => CE 12 34
	ldy #1 ; => CD 00 01
	lds #1 ; => CF 00 01
	cpd #1 ; => 8C 00 01
	addd #1 ; => C3 00 01
	subd #1 ; => 83 00 01
	andcc #$FE ; => 10 FE
	orcc #$10 ; => 14 10
	clr #1 ; error: Can't match operand types.
	staa #1 ; error: Can't match operand types.
	jmp #1 ; error: Can't match operand types.

; addresses: -128..255 take the direct row, anything else the extended row
	ldaa $40 ; => 96 40
	ldaa 255 ; => 96 FF
	ldaa -1 ; => 96 FF
	ldaa -128 ; => 96 80
	ldaa 256 ; => B6 01 00
	ldaa -129 ; => B6 FF 7F
	ldaa $1234 ; => B6 12 34
	ldaa low40 ; => B6 00 40
	ldaa early_equ ; => 96 40
	ldaa early_equ+1 ; => 96 41
	ldaa late_lab ; => B6 12 34
	staa $40 ; => 5A 40
	stab $1234 ; => 7B 12 34
	ldx $40 ; => DE 40
	std $40 ; => 5C 40
	tst $40 ; => F7 00 40
	clr $40 ; => 79 00 40
	jsr $40 ; => 16 00 40
	jsr $1234 ; => 16 12 34
	jsr 0,x ; => 15 00
	jmp $40 ; => 06 00 40
	jmp 0,y ; => 05 40
	ldaa 0,x ; => A6 00
	ldaa [d,x] ; => A6 E7
	ldy 0,x ; => ED 00
	leax 5,y ; => 1A 45
	leas -1,sp ; => 1B 9F
	leay b,y ; => 19 ED
	leax $40 ; error: Can't match operand types.

; LSL is assembled from the rows of ASL
	lsl 2,x ; => 68 02
	lsl $1000 ; => 78 10 00
	lsl $40 ; => 78 00 40
	asl 2,x ; => 68 02
	lsl #1 ; error: Can't match operand types.

; page 2
	maxa 0,x ; => 18 18 00
	mina 0,x ; => 18 19 00
	emaxd 0,x ; => 18 1A 00
	eminm 1,y ; => 18 1F 41
	tbl 0,x ; => 18 3D 00
	etbl 2,x ; => 18 3F 02
	emacs $1000 ; => 18 12 10 00
	emacs $40 ; => 18 12 00 40
	emacs late_lab ; => 18 12 12 34
	emacs #1 ; error: Can't match operand types.
	maxa $1000 ; error: Can't match operand types.

; letter case of mnemonics does not matter
	LDAA #1 ; => 86 01
	LdAa #1 ; => 86 01

; a minus before a number negates the number as it stands alone, its suffix
; and hexadecimal letters read as they are there; before a word, the word
	ldd #-10h ; => CC FF F0
	ldd #-1Fh ; => CC FF E1
	ldd #-10t ; => CC FF F6
	ldd #-ff ; => CC FF 01
	dc.w -f12A,-0x10 ; => 0E D6 FF F0 | error: Warning: Value -61738 truncated to $0ED6

	org $1234
late_lab:
imm_late	equ 5
