; CALL with a page or through an indirect operand, and the loop primitives
	org $1000
	call $8000,3 ; @1000 => 4A 80 00 03
	call 0,x,3 ; => 4B 00 03
	call [d,x] ; => 4B E7
	call [8,y] ; => 4B EB 00 08
	call 1000,x,3 ; => 4B E2 03 E8 03
	call -20,y,3 ; => 4B E9 EC 03
	call 1,sp+,2 ; => 4B B0 02
	call $8000 , 3 ; => 4A 80 00 03
	call $40,2 ; => 4A 00 40 02
	call sub_late,2 ; => 4A 90 00 02
	call $8000 ; error: Invalid operand.
	call 0,x ; error: Invalid operand.
	call #5 ; error: Invalid operand.
	call $8000,bank ; => - | error: Must specify a target page in operand 2.
	call $8000,#3 ; => - | error: Must specify a target page in operand 2.
	call $8000,256 ; => - | error: Value 256 does not fit in 8 bits
	call $8000,0,x ; => - | error: Must specify a target page in operand 2.
	call [d,x],3 ; error: Invalid operand 1.
	call [8,x],3 ; error: Invalid operand 1.
	call #5,3 ; error: Invalid operand 1.
	call 32767,x,3 ; => - | error: Value 32767 does not fit in a 16-bit offset (-32767..32766 or 32768..65535)

; loop primitives: 04, the postbyte (operation, register, sign in bit 4), the displacement
	org $2000
	dbne a,$2000 ; @2000 => 04 30 FD
	org $2100
	ibeq x,$2110 ; @2100 => 04 85 0D
	org $2200
	dbeq d,$2180 ; @2200 => 04 14 7D
	org $2300
	tbne sp,$2300 ; @2300 => 04 77 FD
	org $2400
	dbeq b,$2403 ; @2400 => 04 01 00
	dbne y,$2406 ; @2403 => 04 26 00
	tbeq a,$2409 ; @2406 => 04 40 00
	ibne d,$240C ; @2409 => 04 A4 00
	TBNE X,$240F ; @240C => 04 65 00
; the window is measured from the displacement byte
	org $2500
	dbne a,$2601 ; @2500 => 04 20 FE
	org $2600
	dbne a,$2702 ; => - | error: Branch to $2702 is 255 bytes away; dbne reaches -256..+255, and -256..+254 to an address already known (to reach further: dbeq a,*+7 then lbra $2702)
	org $2800
	dbne a,$2703 ; @2800 => 04 30 00
	org $2900
	dbne a,$2802 ; => - | error: Branch to $2802 is -257 bytes away; dbne reaches -256..+255 (to reach further: dbeq a,*+7 then lbra $2802)
	org $2A00
	dbne a,$2901 ; => - | error: Branch to $2901 is -258 bytes away; dbne reaches -256..+255 (to reach further: dbeq a,*+7 then lbra $2901)
	org $0000
	dbne a,-2 ; => - | error: Branch to -2 is 65531 bytes away; dbne reaches -256..+255 (to reach further: dbeq a,*+7 then lbra -2)
	org $2B00
	dbeq pc,$2B00 ; error: Invalid register in operand 1.
	dbeq a,#3 ; => - | error: Invalid branch target.
	dbeq a,0,x ; => - | error: Invalid branch target.

; symbolic targets, the negative ones patched with the sign bit
	org $3000
loop_back:
	nop
	dbne x,loop_back ; @3001 => 04 35 FC
	ibne b,loop_fwd ; @3004 => 04 A1 01
	nop
loop_fwd:
	tbeq y,not_label ; @3008 => 04 46 AA | error: Symbol is not an address: not_label
	dbne d,no_such ; @300B => 04 24 AA | error: Undefined symbol: no_such
	org $3100
	dbne a,far_late ; @3100 => 04 30 7D
	org $3210
	dbne a,too_far ; @3210 => 04 20 AA | error: Branch to too_far is -259 bytes away; dbne reaches -256..+255 (to reach further: dbeq a,*+7 then lbra too_far)
	org $3300
	ibeq sp,fwd_far ; @3300 => 04 87 FF
	org $3402
fwd_far:
	org $3080
far_late:
	org $3110
too_far:
	org $9000
sub_late:
not_label	equ $3000
