; MOVB and MOVW: the six operand combinations, postbyte first when one side is indexed
	org $1000
	movb #$12,$1000 ; @1000 => 18 0B 12 10 00
	movb #$12,0,x ; => 18 08 00 12
	movw #$1234,$2000 ; => 18 03 12 34 20 00
	movw #$1234,2,y+ ; => 18 00 71 12 34
	movw #-1,$1000 ; => 18 03 FF FF 10 00
	movw #$12,0,x ; => 18 00 00 00 12
	movb $40,$41 ; => 18 0C 00 40 00 41
	movw $1000,$2000 ; => 18 04 10 00 20 00
	movb $1000,1,x+ ; => 18 09 30 10 00
	movw $40,a,x ; => 18 01 E4 00 40
	movb 1,x+,$2000 ; => 18 0D 30 20 00
	movw 0,y,$2000 ; => 18 05 40 20 00
	movw 2,x+,2,y+ ; => 18 02 31 71
	movb a,x,b,y ; => 18 0A E4 ED
	movb 15,x,-16,y ; => 18 0A 0F 50
	movb $1000,-1,x ; => 18 09 1F 10 00
	movw $1000,+2,y ; => 18 01 42 10 00
	movb $1000,1,-x ; => 18 09 2F 10 00
	movw 1,x+,2,-sp ; => 18 02 30 AE
	movb #-128,$1000 ; => 18 0B 80 10 00
	movw #-65536,$1000 ; => - | error: Value -$10000 is out of the 16-bit range
	movw #65535,$1000 ; => 18 03 FF FF 10 00
	movb #val_late,var_late ; => 18 0B 05 30 00
	movw #val_late,var_late ; => 18 03 00 05 30 00
	movw var_late,0,x ; => 18 01 00 30 00
	movb #300,$1000 ; => - | error: Value 300 does not fit in 8 bits
	movb #-129,$1000 ; => - | error: Value -129 does not fit in 8 bits
	movw #65536,$1000 ; => - | error: Value $10000 is out of the 16-bit range
	movw #-65537,$1000 ; => - | error: Value -$10001 is out of the 16-bit range
	movb 100,x,$1000 ; => - | error: Value 100 does not fit in 5 bits
	movb 16,x,$1000 ; => - | error: Value 16 does not fit in 5 bits
	movb $1000,17,y ; => - | error: Value 17 does not fit in 5 bits
	movb #1,[d,x] ; => - | error: Invalid operand.
	movb [0,x],$1000 ; => - | error: Invalid operand.
	movb $1000,#1 ; => - | error: Invalid operand.
	movw 0,x,#1 ; => - | error: Invalid operand.
	MOVB #1,$1000 ; => 18 0B 01 10 00
	org $3000
var_late:
val_late	equ 5
