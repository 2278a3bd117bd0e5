; Twenty mistakes students make, one to a line among correct code: each is
; reported once, in words that name it, and every correct line assembles;
; what only the end finds (a branch too far forward, an undefined name)
; keeps its placeholder bytes
PORTB	equ $01
DDRB	equ $03
	org $4000
start	lds #$3F00 ; @4000 => CF 3F 00
	movb #$FF,DDRB ; @4003 => 18 0B FF 00 03
	staa ; error: Expected an operand: staa takes one
	ldaa #$0F ; @4008 => 86 0F
	movb #1 ; error: Expected an operand: movb takes two
	bset PORTB ; error: Expected an operand: bset takes two
	tfr a,q ; error: Expected register A, B, CCR, D, X, Y, SP or PC: q
	lbra ; error: Expected an operand: lbra takes one
	lddaa #1 ; error: Unknown instruction: lddaa (did you mean ldaa?)
	ldaa 5,z ; error: Expected register X, Y, SP or PC: z
	ldaa #$1G ; error: Bad number: $1G
	ldaa PORTB, ; error: Expected an operand after ','
	ldaa #300 ; error: Value 300 does not fit in 8 bits
ldaa #5 ; error: Expected an instruction, found #5 (ldaa in the first column is a label; indent instructions)
	bra far ; @400A => 20 AA | error: Branch to far is 209 bytes away; bra reaches -128..+127 (lbra reaches every address)
	ldaa nosuch ; @400C => B6 AA AA | error: Undefined symbol: nosuch
	bset PORTB,#$100 ; error: Value 256 does not fit in 8 bits
	brset PORTB,#1 ; error: Expected an operand: brset takes three
	fcb 1,,2 ; error: Expected string, char, or integer
	trap #$20 ; error: Value 32 is not a trap number (trap takes $30..$39 and $40..$FF)
	ldd 70000,x ; error: Value $11170 is out of the 16-bit range
	staa #$05 ; error: Can't match operand types.
	stab PORTB junk ; error: Unexpected text after the statement: junk
	jsr Delay ; @400F => 16 40 DE | error: Warning: Delay taken as delay (defined at student_mistakes.asm:37).
loop	deca ; @4012 => 43
	bne loop ; @4013 => 26 FD
	include "regs.h" ; error: Cannot open include file "regs.h": No such file or directory (searched: .)
	ds 200 ; @4015
far	rts ; @40DD => 3D
delay	rts ; @40DE => 3D
	fdb start,loop,far ; @40DF => 40 00 40 12 40 DD
