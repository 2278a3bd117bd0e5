; values out of their fields and branches out of reach: one message each, and
; nothing emitted (no opcode without its operand, no reference recorded)
	org $1000
; immediates, in whatever notation, named in decimal
	ldaa #$12C ; => - | error: Value 300 does not fit in 8 bits
	adda #-129 ; => - | error: Value -129 does not fit in 8 bits
	ldx #$12345 ; => - | error: Value $12345 is out of the 16-bit range
	cpd #-65537 ; => - | error: Value -$10001 is out of the 16-bit range
	ldaa #255 ; => 86 FF
	ldx #-65536 ; => - | error: Value -$10000 is out of the 16-bit range
; a mode the instruction lacks is no value problem
	clr #1 ; => - | error: Can't match operand types.
	staa #1 ; => - | error: Can't match operand types.
; indexed offsets and auto-increment amounts
	ldab 65536,y ; => - | error: Value $10000 is out of the 16-bit range
	ldab -40000,sp ; => - | error: Value -$9C40 is out of the 16-bit range
	ldaa 0,x- ; => - | error: Value 0 does not fit in an auto-decrement (1..8)
	ldaa 8,x- ; => A6 38
	staa 9,-sp ; => - | error: Value 9 does not fit in an auto-decrement (1..8)
	etbl -17,x ; => - | error: Value -17 does not fit in 5 bits
	leas 9,sp+ ; => - | error: Value 9 does not fit in an auto-increment (1..8)
; masks, pages and trap numbers
	bclr 0,x,#-129 ; => - | error: Value -129 does not fit in 8 bits
	brclr $40,#$1FF,* ; => - | error: Value 511 does not fit in 8 bits
	call 0,x,-129 ; => - | error: Value -129 does not fit in 8 bits
	call $8000,$FF ; => 4A 80 00 FF
	trap 0 ; => - | error: Value 0 is not a trap number (trap takes $30..$39 and $40..$FF)
	trap $39 ; => 18 39
; moves: each operand's own field
	movw #$10000,0,x ; => - | error: Value $10000 is out of the 16-bit range
	movb 1,x+,9,y+ ; => - | error: Value 9 does not fit in an auto-increment (1..8)
	movw -17,x,$1000 ; => - | error: Value -17 does not fit in 5 bits
	movb #1,-16,y ; => 18 08 50 01
; an erring statement records no reference: no undefined symbols follow
	bset nowhere,#$100 ; => - | error: Value 256 does not fit in 8 bits
	movb #300,nowhere ; => - | error: Value 300 does not fit in 8 bits
	call nowhere,256 ; => - | error: Value 256 does not fit in 8 bits
	brset nowhere,#1,$2000 ; => - | error: Branch to $2000 is 4077 bytes away; brset reaches -128..+127 (to reach further: brclr with the same operands to *+9, then lbra $2000)
	dbeq a,#nowhere ; => - | error: Invalid branch target.
	brclr nowhere,9,x+,* ; => - | error: Operand 2 must be IMMEDIATE.

; every short branch names its long form, BSR names JSR
	org $2000
	bra $2100 ; => - | error: Branch to $2100 is 254 bytes away; bra reaches -128..+127 (lbra reaches every address)
	brn $2100 ; => - | error: Branch to $2100 is 254 bytes away; brn reaches -128..+127 (lbrn reaches every address)
	bhi $2100 ; => - | error: Branch to $2100 is 254 bytes away; bhi reaches -128..+127 (lbhi reaches every address)
	bls $2100 ; => - | error: Branch to $2100 is 254 bytes away; bls reaches -128..+127 (lbls reaches every address)
	bcc $2100 ; => - | error: Branch to $2100 is 254 bytes away; bcc reaches -128..+127 (lbcc reaches every address)
	bhs $2100 ; => - | error: Branch to $2100 is 254 bytes away; bhs reaches -128..+127 (lbhs reaches every address)
	bcs $2100 ; => - | error: Branch to $2100 is 254 bytes away; bcs reaches -128..+127 (lbcs reaches every address)
	blo $2100 ; => - | error: Branch to $2100 is 254 bytes away; blo reaches -128..+127 (lblo reaches every address)
	bne $2100 ; => - | error: Branch to $2100 is 254 bytes away; bne reaches -128..+127 (lbne reaches every address)
	beq $2100 ; => - | error: Branch to $2100 is 254 bytes away; beq reaches -128..+127 (lbeq reaches every address)
	bvc $2100 ; => - | error: Branch to $2100 is 254 bytes away; bvc reaches -128..+127 (lbvc reaches every address)
	bvs $2100 ; => - | error: Branch to $2100 is 254 bytes away; bvs reaches -128..+127 (lbvs reaches every address)
	bpl $2100 ; => - | error: Branch to $2100 is 254 bytes away; bpl reaches -128..+127 (lbpl reaches every address)
	bmi $2100 ; => - | error: Branch to $2100 is 254 bytes away; bmi reaches -128..+127 (lbmi reaches every address)
	bge $2100 ; => - | error: Branch to $2100 is 254 bytes away; bge reaches -128..+127 (lbge reaches every address)
	blt $2100 ; => - | error: Branch to $2100 is 254 bytes away; blt reaches -128..+127 (lblt reaches every address)
	bgt $2100 ; => - | error: Branch to $2100 is 254 bytes away; bgt reaches -128..+127 (lbgt reaches every address)
	ble $2100 ; => - | error: Branch to $2100 is 254 bytes away; ble reaches -128..+127 (lble reaches every address)
	bsr $2100 ; => - | error: Branch to $2100 is 254 bytes away; bsr reaches -128..+127 (jsr reaches every address)
	BNE $2100 ; => - | error: Branch to $2100 is 254 bytes away; bne reaches -128..+127 (lbne reaches every address)

; the loop primitives name the opposite test over an LBRA, with the register
	org $3000
	dbeq a,$3200 ; => - | error: Branch to $3200 is 509 bytes away; dbeq reaches -256..+255 (to reach further: dbne a,*+7 then lbra $3200)
	dbne b,$3200 ; => - | error: Branch to $3200 is 509 bytes away; dbne reaches -256..+255 (to reach further: dbeq b,*+7 then lbra $3200)
	ibeq d,$3200 ; => - | error: Branch to $3200 is 509 bytes away; ibeq reaches -256..+255 (to reach further: ibne d,*+7 then lbra $3200)
	ibne x,$3200 ; => - | error: Branch to $3200 is 509 bytes away; ibne reaches -256..+255 (to reach further: ibeq x,*+7 then lbra $3200)
	tbeq y,$3200 ; => - | error: Branch to $3200 is 509 bytes away; tbeq reaches -256..+255 (to reach further: tbne y,*+7 then lbra $3200)
	tbne sp,$3200 ; => - | error: Branch to $3200 is 509 bytes away; tbne reaches -256..+255 (to reach further: tbeq sp,*+7 then lbra $3200)
; the bit branches name the opposite test, skipping their own length and the LBRA's
	brset $40,#1,$3200 ; => - | error: Branch to $3200 is 508 bytes away; brset reaches -128..+127 (to reach further: brclr with the same operands to *+8, then lbra $3200)
	brclr $1234,#1,$3200 ; => - | error: Branch to $3200 is 507 bytes away; brclr reaches -128..+127 (to reach further: brset with the same operands to *+9, then lbra $3200)
	brset 1000,x,#1,$3200 ; => - | error: Branch to $3200 is 506 bytes away; brset reaches -128..+127 (to reach further: brclr with the same operands to *+10, then lbra $3200)
	brclr a,x,#1,$3200 ; => - | error: Branch to $3200 is 508 bytes away; brclr reaches -128..+127 (to reach further: brset with the same operands to *+8, then lbra $3200)

; backward targets: the distance is signed; back+1, a name with an offset, is
; judged at resolution, with the same message
	org $4000
back:
	org $4200
	bra back ; => - | error: Branch to back is -514 bytes away; bra reaches -128..+127 (lbra reaches every address)
	bsr back+1 ; => 07 AA | error: Branch to back+1 is -513 bytes away; bsr reaches -128..+127 (jsr reaches every address)
	ibne y,back ; => - | error: Branch to back is -517 bytes away; ibne reaches -256..+255 (to reach further: ibeq y,*+7 then lbra back)
	brset $40,#1,back ; => - | error: Branch to back is -518 bytes away; brset reaches -128..+127 (to reach further: brclr with the same operands to *+8, then lbra back)
	bra back+$10 ; => - | error: Branch to $4010 is -500 bytes away; bra reaches -128..+127 (lbra reaches every address)
	lbra back ; @4202 => 18 20 FD FA

; forward targets, judged when the references are resolved: the placeholders
; stay, with the same message; an expression is named by its address
	org $5000
	bra ahead ; @5000 => 20 AA | error: Branch to ahead is 1022 bytes away; bra reaches -128..+127 (lbra reaches every address)
	dbeq b,ahead ; @5002 => 04 01 AA | error: Branch to ahead is 1019 bytes away; dbeq reaches -256..+255 (to reach further: dbne b,*+7 then lbra ahead)
	brclr $1234,#1,ahead ; @5005 => 1F 12 34 01 AA | error: Branch to ahead is 1014 bytes away; brclr reaches -128..+127 (to reach further: brset with the same operands to *+9, then lbra ahead)
	brset 1000,x,#1,ahead ; @500A => 0E E2 03 E8 01 AA | error: Branch to ahead is 1008 bytes away; brset reaches -128..+127 (to reach further: brclr with the same operands to *+10, then lbra ahead)
	bsr ahead+1 ; @5010 => 07 AA | error: Branch to ahead+1 is 1007 bytes away; bsr reaches -128..+127 (jsr reaches every address)
	bra ahead-$100+2 ; @5012 => 20 AA | error: Branch to $5302 is 750 bytes away; bra reaches -128..+127 (lbra reaches every address)
	ldaa #zp ; @5014 => 86 AA | error: Operand value out of range: zp (value 300 does not fit in 8 bits)
	fcb zp-1 ; @5016 => 00 | error: Operand value out of range: zp (value 299 does not fit in 8 bits)
	org $5400
ahead:
	org $012C
zp: ; error: (This is the definition): zp | error: (This is the definition): zp
