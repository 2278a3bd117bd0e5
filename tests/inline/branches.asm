; short and long branches; the short window is measured from the opcode byte
	org $1000
	bra $1010 ; @1000 => 20 0E
	org $1010
	bra $1010 ; @1010 => 20 FE
	org $1100
	bra $117F ; @1100 => 20 7D
	org $1200
	bra $1280 ; => - | error: Branch to $1280 is 126 bytes away; bra reaches -128..+127, and -128..+125 to an address already known (lbra reaches every address)
	org $1400
	bra $1382 ; @1400 => 20 80
	org $1500
	bra $147F ; => - | error: Branch to $147F is -131 bytes away; bra reaches -128..+127 (lbra reaches every address)
; the pre-check passes these two, but the real displacement (-130, -129) does not fit
	org $1600
	bra $1580 ; => - | error: Branch to $1580 is -130 bytes away; bra reaches -128..+127 (lbra reaches every address)
	org $1700
	bra $1581 ; => - | error: Branch to $1581 is -385 bytes away; bra reaches -128..+127 (lbra reaches every address)
	org $FFE0
	bra $0005 ; => - | error: Branch to $0005 is -65501 bytes away; bra reaches -128..+127 (lbra reaches every address)
	org $0000
	bra -2 ; => - | error: Branch to -2 is 65532 bytes away; bra reaches -128..+127 (lbra reaches every address)
	org $1800
	bra #5 ; error: Invalid branch target.
	bra 0,x ; error: Invalid branch target.
	bra [d,x] ; error: Invalid branch target.

; every short branch, each to itself
	org $1900
	bra $1900 ; => 20 FE
	brn $1902 ; => 21 FE
	bhi $1904 ; => 22 FE
	bls $1906 ; => 23 FE
	bcc $1908 ; => 24 FE
	bhs $190A ; => 24 FE
	bcs $190C ; => 25 FE
	blo $190E ; => 25 FE
	Blo $1910 ; => 25 FE
	BLO $1912 ; => 25 FE
	bne $1914 ; => 26 FE
	beq $1916 ; => 27 FE
	bvc $1918 ; => 28 FE
	bvs $191A ; => 29 FE
	bpl $191C ; => 2A FE
	bmi $191E ; => 2B FE
	bge $1920 ; => 2C FE
	blt $1922 ; => 2D FE
	bgt $1924 ; => 2E FE
	ble $1926 ; => 2F FE
	bsr $1928 ; => 07 FE

; symbolic targets are judged when references are resolved
	org $2000
	bra fwd127 ; @2000 => 20 7F
	org $2081
fwd127:
	org $2100
	bra fwd128 ; @2100 => 20 AA | error: Branch to fwd128 is 128 bytes away; bra reaches -128..+127 (lbra reaches every address)
	org $2182
fwd128:
	org $2200
back128:
	org $227E
	bra back128 ; @227E => 20 80
	org $2300
back129:
	org $237F
	bra back129 ; @237F => 20 AA | error: Branch to back129 is -129 bytes away; bra reaches -128..+127 (lbra reaches every address)
	org $2400
back_far:
	org $2481
	bra back_far ; => - | error: Branch to back_far is -131 bytes away; bra reaches -128..+127 (lbra reaches every address)
	org $2600
off_base:
	org $2681
	bra off_base+200 ; @2681 => 20 45
	bra off_base-2 ; @2683 => 20 AA | error: Branch to off_base-2 is -135 bytes away; bra reaches -128..+127 (lbra reaches every address)
	org $2500
self	bra self ; @2500 => 20 FE
	beq not_addr ; @2502 => 27 AA | error: Symbol is not an address: not_addr
	bne never_def ; @2504 => 26 AA | error: Undefined symbol: never_def
	org $FFF0
	bra wrap_lab ; @FFF0 => 20 AA | error: Branch to wrap_lab is -65517 bytes away; bra reaches -128..+127 (lbra reaches every address)
	org $0005
wrap_lab:

; long branches: no window, only the low 16 bits of the displacement
	org $3000
	lbra $4000 ; @3000 => 18 20 0F FC
	lbra $3004 ; @3004 => 18 20 FF FC
	lbra $1000 ; @3008 => 18 20 DF F4
	lbeq fwd_long ; @300C => 18 27 00 08
	lblo $3010 ; @3010 => 18 25 FF FC
	lbhs $3014 ; @3014 => 18 24 FF FC
	LBRA #5 ; error: Invalid branch target.
	lbra 0,x ; error: Invalid branch target.
fwd_long	lbne not_addr ; @3018 => 18 26 AA AA | error: Symbol is not an address: not_addr
	lbrn $301C ; @301C => 18 21 FF FC
	lbhi $3020 ; => 18 22 FF FC
	lbls $3024 ; => 18 23 FF FC
	lbcc $3028 ; => 18 24 FF FC
	lbcs $302C ; => 18 25 FF FC
	lbvc $3030 ; => 18 28 FF FC
	lbvs $3034 ; => 18 29 FF FC
	lbpl $3038 ; => 18 2A FF FC
	lbmi $303C ; => 18 2B FF FC
	lbge $3040 ; => 18 2C FF FC
	lblt $3044 ; => 18 2D FF FC
	lbgt $3048 ; => 18 2E FF FC
	lble $304C ; => 18 2F FF FC
	bra far_equ ; @3050 => 20 AA | error: Symbol is not an address: far_equ
	org $F000
	lbra $0100 ; @F000 => 18 20 10 FC
	lbra back_far ; @F004 => 18 20 33 F8
	lbra -2 ; @F008 => 18 20 0F F2
not_addr	equ $2500
far_equ	equ $9000
