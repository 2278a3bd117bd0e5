; an operand error found while reading a statement abandons the rest of the file
	org $1000
	nop ; @1000 => A7
	ldaa ; error: Expected an operand: ldaa takes one
	nop ; => A7
	foo ; => - | error: Unknown instruction: foo
;---
	ldd # ; error: Expected integer or symbol after '#'
	nop ; => A7
;---
	bset ,z,#1 ; error: Expected register X, Y, SP or PC: z
	nop ; => A7
;---
	bset $40 #1 ; error: Expected comma, found #1
	nop ; => A7
;---
	bclr $40, ; error: Expected an operand after ','
	nop ; => A7
;---
	bra ; error: Expected an operand: bra takes one
	nop ; => A7
;---
	lbra [x] ; error: Expected comma, found ]
	nop ; => A7
;---
	dbne q,$1000 ; error: Expected register A, B, D, X, Y, SP or PC: q
	nop ; => A7
;---
	dbne x $1000 ; error: Expected comma, found $1000
	nop ; => A7
;---
	ibeq x, ; error: Expected an operand after ','
	nop ; => A7
;---
	brset ; error: Expected an operand: brset takes three
	nop ; => A7
;---
	brset $40 ; error: Expected an operand: brset takes three
	nop ; => A7
;---
	brclr $40,# ; error: Expected integer or symbol after '#'
	nop ; => A7
;---
	brset $40,#1 ; error: Expected an operand: brset takes three
	nop ; => A7
;---
	brset $40,#1, ; error: Expected an operand after ','
	nop ; => A7
;---
	call ; error: Expected an operand: call takes an address and a page
	nop ; => A7
;---
	call $8000, ; error: Expected an operand after ','
	nop ; => A7
;---
	call $8000,-1 ; error: Expected register X, Y, SP or PC: 1
	nop ; => A7
;---
	tfr q,a ; error: Expected register A, B, CCR, D, X, Y, SP or PC: q
	nop ; => A7
;---
	exg a b ; error: Expected comma, found b
	nop ; => A7
;---
	tfr a,q ; error: Expected register A, B, CCR, D, X, Y, SP or PC: q
	nop ; => A7
;---
	movb a ; error: Illegal register: a does not stand alone here
	nop ; => A7
;---
	movw #1 ; error: Expected an operand: movw takes two
	nop ; => A7
;---
	movb #1, ; error: Expected an operand after ','
	nop ; => A7
;---
	jmp [label,x] ; => 05 E3 AA AA | error: Undefined symbol: label
	nop ; => A7
;---
; errors found by the encoders or the final check do not abandon the file
	ldaa #300 ; error: Can't match operand types.
	foo ; error: Unknown instruction: foo
	bset [d,x],#1 ; error: Invalid address mode for operand 1.
	bra #1 ; error: Invalid branch target.
	tfr pc,a ; error: Invalid register in operand 1.
	movb #300,$1000 ; @0000 => 18 | error: Invalid operand.
	fcb 1,,2 ; error: Expected string, char, or integer
	equ 1 ; error: equ needs a label: NAME equ VALUE
	nop ; @0001 => A7
