; constant expressions in every place that takes a number
	org $1000
; immediates, 8 and 16 bits
	ldaa #$40+1 ; @1000 => 86 41
	ldd #$1000+$234 ; => CC 12 34
	ldx #10*10 ; => CE 00 64
	andcc #~$10 ; => 10 EF
	orcc #1<<4 ; => 14 10
	ldaa #(1<<3)|$80 ; => 86 88
	cpd #-2*2 ; => 8C FF FC
; addresses: the value decides direct or extended, as for a number
	ldaa $40+1 ; => 96 41
	ldaa $100-1 ; => 96 FF
	ldaa $80+$80 ; => B6 01 00
	ldaa -64*2 ; => 96 80
	ldaa -(129) ; => B6 FF 7F
	staa $1000+4 ; => 7A 10 04
	stab (2+2) ; => 5B 04
	ldx $10*2 ; => DE 20
	tst $40+1 ; => F7 00 41
	jmp $C000|$12 ; => 06 C0 12
; index offsets: the value picks the 5-, 9- or 16-bit form
	ldaa 3*5,x ; => A6 0F
	ldaa 2*8,x ; => A6 E0 10
	ldaa -2*8,y ; => A6 50
	ldaa (1+1),sp ; => A6 82
	ldaa 1<<8,x ; => A6 E2 01 00
	ldaa -(1<<9),x ; => A6 E2 FE 00
	ldaa 127*2,pc ; => A6 F8 FE
	ldaa 32767-1,x ; => A6 E2 7F FE
	ldaa 32766+1,x ; => - | error: Value 32767 does not fit in a 16-bit offset (-32767..32766 or 32768..65535)
	ldaa [2*500,y] ; => A6 EB 03 E8
	ldaa [1-3,x] ; => A6 E3 FF FE
	ldaa 1+1,x+ ; => A6 31
	ldaa 2*2,-sp ; => A6 AC
	staa 8/4,y ; => 6A 42
	jsr 4*4,x ; => 15 E0 10
; bit masks and bit branches
	org $1100
	bset $40,#1|2 ; @1100 => 4C 40 03
	bclr $1000,#$80>>1 ; => 1D 10 00 40
	bset 1+1,x,#~$FE&$FF ; => 0C 02 01
	brset $40,#1<<7,* ; @110A => 4E 40 80 FC
	brclr $20*2,#1,*+4 ; => 4F 40 01 00
	brclr 2*2,x,#$0F,* ; => 0F 04 0F FC
; branch and loop targets
	org $1200
	bra * ; @1200 => 20 FE
	bra *+2 ; => 20 00
	bne *-2 ; => 26 FC
	lbra * ; @1206 => 18 20 FF FC
	lbeq *+$100 ; => 18 27 00 FC
	bra $1200+$10 ; @120E => 20 00
	dbne b,* ; => 04 31 FD
	ibeq x,*+3 ; => 04 85 00
	tbne d,$1000+$200 ; => 04 74 E7
	bra *+$82 ; => - | error: Branch to $129B is 128 bytes away; bra reaches -128..+127 (lbra reaches every address)
	bsr $1200+$20 ; @1219 => 07 05
; CALL's page
	call $8000,1+2 ; @121B => 4A 80 00 03
	call $8000,$30>>4 ; => 4A 80 00 03
; moves take an expression in each operand
	movb #1+1,$1000+1 ; => 18 0B 02 10 01
	movw #$1234+1,2*2,x ; => 18 00 04 12 35
	movb 1,x+,$2000-1 ; => 18 0D 30 1F FF
; org and rmb
	org $2000+$100
	nop ; @2100 => A7
	org *+16
	nop ; @2111 => A7
	rmb 2*8 ; @2112
	nop ; @2122 => A7
	rmb $10>>3 ; @2123
	nop ; @2125 => A7
	rmb 4*8192 ; @2126
	nop ; @A126 => A7
	rmb 4*8192+1 ; error: Integer out of range
	nop ; @A127 => A7
; byte and word items
	org $3000
	fcb 1+1,$10|1,'a'-$20,255+1 ; @3000 => 02 11 41 00 | error: Warning: Value 256 truncated to $00
	fdb $1000+2,-1-1,1<<15 ; @3004 => 10 02 FF FE 80 00
; equ with a constant expression: its value text is the number, in decimal
	fdb ahead ; @300A => 00 05
ahead	equ 2+3
TWO	equ 1+1
NEG	equ 0-5
SIXTEEN	equ 2*8
	fdb TWO*3 ; @300C => 00 06
	fdb 10-NEG ; => 00 0F
	ldaa NEG ; => 96 FB
	ldaa SIXTEEN,x ; => A6 E0 10
	ldaa #SIXTEEN|1 ; => 86 11
