; indexed postbytes at every range boundary, behind LDAA (A6)
	ldaa 0,x ; => A6 00
	ldaa ,x ; => A6 00
	ldaa 15,x ; => A6 0F
	ldaa -16,x ; => A6 10
	ldaa -1,x ; => A6 1F
	ldaa 16,x ; => A6 E0 10
	ldaa -17,x ; => A6 E1 EF
	ldaa 254,x ; => A6 E0 FE
	ldaa -255,x ; => A6 E1 01
	ldaa 255,x ; => A6 E2 00 FF
	ldaa -256,x ; => A6 E2 FF 00
	ldaa 1000,x ; => A6 E2 03 E8
	ldaa -1000,x ; => A6 E2 FC 18
	ldaa 32766,x ; => A6 E2 7F FE
	ldaa -32767,x ; => A6 E2 80 01
	ldaa 32767,x ; => - | error: Value 32767 does not fit in a 16-bit offset (-32767..32766 or 32768..65535)
	ldaa -32768,x ; => - | error: Value -32768 does not fit in a 16-bit offset (-32767..32766 or 32768..65535)
	ldaa 5,y ; => A6 45
	ldaa 5,sp ; => A6 85
	ldaa 5,pc ; => A6 C5
	ldaa -1,sp ; => A6 9F
	ldaa ,pc ; => A6 C0
	ldaa 16,y ; => A6 E8 10
	ldaa -17,sp ; => A6 F1 EF
	ldaa 254,pc ; => A6 F8 FE
	ldaa 1000,y ; => A6 EA 03 E8
	ldaa 1000,sp ; => A6 F2 03 E8
	ldaa 1000,pc ; => A6 FA 03 E8

; automatic increment and decrement by 1 to 8
	ldaa 1,-x ; => A6 2F
	ldaa 8,-x ; => A6 28
	ldaa 1,+x ; => A6 20
	ldaa 8,+x ; => A6 27
	ldaa 1,x- ; => A6 3F
	ldaa 8,x- ; => A6 38
	ldaa 1,x+ ; => A6 30
	ldaa 8,x+ ; => A6 37
	ldaa 1,-sp ; => A6 AF
	ldaa 1,sp+ ; => A6 B0
	ldaa 2,+y ; => A6 61
	ldaa 3,y- ; => A6 7D
	ldaa 0,x+ ; => - | error: Value 0 does not fit in an auto-increment (1..8)
	ldaa 9,x+ ; => - | error: Value 9 does not fit in an auto-increment (1..8)
	ldaa 0,-y ; => - | error: Value 0 does not fit in an auto-decrement (1..8)
	ldaa 9,+sp ; => - | error: Value 9 does not fit in an auto-increment (1..8)
	ldaa 1,pc+ ; error: Can't match operand types.
	ldaa 1,-pc ; error: Can't match operand types.

; accumulator offsets and indirect forms
	ldaa a,x ; => A6 E4
	ldaa b,y ; => A6 ED
	ldaa d,sp ; => A6 F6
	ldaa d,pc ; => A6 FE
	ldaa [d,x] ; => A6 E7
	ldaa [d,pc] ; => A6 FF
	ldaa [1000,y] ; => A6 EB 03 E8
	ldaa [-2,x] ; => A6 E3 FF FE
	ldaa [0,sp] ; => A6 F3 00 00
	ldaa [32767,x] ; => A6 E3 7F FF

; a symbol cannot be an offset: the address is taken and ",x" is left over
	ldaa no_lab,x ; => A6 E2 AA AA | error: Undefined symbol: no_lab
; Indexed forms the CPU does not define for these instructions are refused.
	tbl 5,x ; => 18 3D 05
	tbl 16,x ; => - | error: Value 16 does not fit in 5 bits
	etbl a,y ; => 18 3F EC
	etbl [d,x] ; error: Can't match operand types.
	leax 100,y ; => 1A E8 64
	leax [d,x] ; error: Can't match operand types.
	leas [2,sp] ; error: Can't match operand types.
