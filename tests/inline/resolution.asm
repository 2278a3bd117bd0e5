; references resolved after the last line: messages, offsets, value texts
	org $1000
tbl	fcb 1,2,3,4 ; @1000 => 01 02 03 04
	fdb tbl+2,tbl-1,tbl+0x10,tbl+ ; @1004 => 10 02 0F FF 10 10 10 00
	fdb x+1-2,x-1+2 ; @100C => 1F FF 20 01
	fdb nosuch+1 ; @1010 => 00 00 | error: Undefined symbol: nosuch+1
	fdb ghost,ghost+3 ; @1012 => 00 00 00 00 | error: Undefined symbol: ghost | error: Undefined symbol: ghost
	fdb ghost ; @1016 => 00 00 | error: Undefined symbol: ghost
	ldaa ghost ; @1018 => B6 AA AA | error: Undefined symbol: ghost
	ldaa #ghost ; @101B => 86 AA | error: Undefined symbol: ghost
	fcb ghost ; @101D => 00 | error: Undefined symbol: ghost
	fdb late_tbl+1 ; @101E => 30 01
	ldd #late_tbl-16 ; @1020 => CC 2F F0
	ldaa late_tbl+2,x ; @1023 => A6 E2 30 02

; byte references take 0..255, word references anything
	fcb big_lab ; @1027 => 00 | error: Operand value out of range: big_lab (value 256 does not fit in 8 bits)
	fcb big_lab-$100 ; @1028 => 00
	fcb big_lab-256 ; @1029 => 00
	fcb minus1 ; @102A => 00 | error: Operand value out of range: minus1 (value -1 does not fit in 8 bits)
	fdb minus1 ; @102B => FF FF
	fdb huge ; @102D => 11 70 | error: Warning: Value 70000 truncated to $1170
	fcb low_lab ; @102F => FF
	ldaa #low_lab ; @1030 => 86 FF
	ldaa #big_lab ; @1032 => 86 AA | error: Operand value out of range: big_lab (value 256 does not fit in 8 bits)

; value texts that are no expressions read as 0; a name in one is resolved
	fdb text_val,text_val+1,chr_val ; @1034 => 00 00 00 01 00 41
	fdb name_val ; @103A => 00 00 | error: Undefined symbol: some_name
	fcb dup ; @103C => 00 | error: Operand value out of range: dup (value 1024 does not fit in 8 bits)

	org $0100
big_lab: ; error: (This is the definition): big_lab | error: (This is the definition): big_lab
	org $00FF
low_lab:
	org $0300
dup:
	org $0400
dup: ; error: (This is the definition): dup | error: Redefinition of symbol: dup
	org $2000
x	fdb 0 ; @2000 => 00 00
	org $3000
late_tbl:
minus1	equ -1 ; error: (This is the definition): minus1
huge	equ 70000
text_val	equ "hello"
chr_val	equ 'A'
name_val	equ some_name
