; BSET, BCLR, BRSET and BRCLR
	org $0012
low12:
	org $1234
known: ; error: (This is the definition): known
	org $1000
	bset $40,#$80 ; @1000 => 4C 40 80
	bclr $1234,#1 ; => 1D 12 34 01
	bset 0,x,#$80 ; => 0C 00 80
	bclr 100,y,$0F ; => 0D E8 64 0F
	bset -200,sp,#1 ; => 0C F1 38 01
	bclr 1000,x,#1 ; => 0D E2 03 E8 01
	bset 1,x+,#1 ; => 0C 30 01
	bset a,x,#1 ; => 0C E4 01
	bset late_flags,#1 ; => 1C 09 00 01
	bset $40 , #1 ; => 4C 40 01
	bset 255,#1 ; => 4C FF 01
	bset 256,#1 ; => 1C 01 00 01
	bset $40,#-128 ; => 4C 40 80
	bset $40,$FF ; => 4C 40 FF
	bset $40,#late_mask ; => 4C 40 03
	bset $40,#low12 ; => 4C 40 12
	bset $40,#known ; => 4C 40 34 | error: Operand value out of range: known (value 4660 does not fit in 8 bits)
	bset [d,x],#1 ; error: Invalid address mode for operand 1.
	bset [8,x],#1 ; error: Invalid address mode for operand 1.
	bset #1,#1 ; error: Invalid address mode for operand 1.
	bset 32767,x,#1 ; => - | error: Value 32767 does not fit in a 16-bit offset (-32767..32766 or 32768..65535)
	bset $40,#$100 ; => - | error: Value 256 does not fit in 8 bits
	bset $40,#-129 ; => - | error: Value -129 does not fit in 8 bits
	bclr $1234,0,x ; => - | error: Operand 2 must be IMMEDIATE.
	bclr 0,y,1,x+ ; => - | error: Operand 2 must be IMMEDIATE.

; bit branches: the window is measured from the displacement byte
	org $2000
	brset $40,#1,$2010 ; @2000 => 4E 40 01 0C
	org $2100
	brclr 0,x,#$80,$2100 ; @2100 => 0F 00 80 FC
	org $2200
	brset $40,#1,$2282 ; @2200 => 4E 40 01 7E
	org $2300
	brset $40,#1,$2383 ; => - | error: Branch to $2383 is 127 bytes away; brset reaches -128..+127, and -128..+126 to an address already known (to reach further: brclr with the same operands to *+8, then lbra $2383)
	org $2400
	brset $40,#1,$2384 ; @2400 => 4E 40 01 80
	org $2500
	brset $40,#1,$2483 ; => - | error: Branch to $2483 is -129 bytes away; brset reaches -128..+127 (to reach further: brclr with the same operands to *+8, then lbra $2483)
	org $2600
	brset $40,#1,$2582 ; => - | error: Branch to $2582 is -130 bytes away; brset reaches -128..+127 (to reach further: brclr with the same operands to *+8, then lbra $2582)
	org $2700
	brclr $1234,#1,$2700 ; @2700 => 1F 12 34 01 FB
	brset 1000,y,#1,$2705 ; @2705 => 0E EA 03 E8 01 FA
	brset $40,#$100,$2700 ; => - | error: Value 256 does not fit in 8 bits
	brset $40,#1,#5 ; => - | error: Invalid branch address.
	brset $40,#1,0,x ; => - | error: Invalid branch address.
	brset [d,x],#1,$2700 ; error: Invalid address mode for operand 1.
	brclr $40,#mask_late,fwd_bit ; => 4F 40 03 04
	brclr $40,#1,eq_target ; => 4F 40 01 AA | error: Symbol is not an address: eq_target
fwd_bit	nop
	org $0900
late_flags:
late_mask	equ 3
eq_target	equ $2700
mask_late	equ 3
