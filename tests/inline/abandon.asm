; an operand error found while reading a statement abandons the rest of the file
	org $1000
	nop ; @1000 => A7
	ldaa ; error: Unexpected input | error: Bad operand.
	nop ; => -
	foo ; => -
;---
	ldd # ; error: Expected integer or symbol | error: Bad operand.
	nop ; => -
;---
	bset ,z,#1 ; error: Expected register {X,Y,SP,PC} | error: Expected integer or label.
	nop ; => -
;---
	bset $40 #1 ; error: Expected comma.
	nop ; => -
;---
	bclr $40, ; error: Unexpected input | error: Bad operand.
	nop ; => -
;---
	bra ; error: Unexpected input | error: Expected integer or label.
	nop ; => -
;---
	lbra [x] ; error: Unexpected input | error: Expected integer or label.
	nop ; => -
;---
	dbne q,$1000 ; error: Expected register.
	nop ; => -
;---
	dbne x $1000 ; error: Expected comma.
	nop ; => -
;---
	ibeq x, ; error: Unexpected input | error: Bad operand.
	nop ; => -
;---
	brset ; error: Unexpected input | error: Bad operand.
	nop ; => -
;---
	brset $40 ; error: Expected comma.
	nop ; => -
;---
	brclr $40,# ; error: Expected integer or symbol | error: Expected integer.
	nop ; => -
;---
	brset $40,#1 ; error: Expected comma.
	nop ; => -
;---
	brset $40,#1, ; error: Unexpected input | error: Bad operand.
	nop ; => -
;---
	call ; error: Unexpected input | error: Bad operand.
	nop ; => -
;---
	call $8000, ; error: Unexpected input | error: Bad operand.
	nop ; => -
;---
	call $8000,-1 ; error: Expected register {X,Y,SP,PC} | error: Bad operand.
	nop ; => -
;---
	tfr q,a ; error: Expected register.
	nop ; => -
;---
	exg a b ; error: Expected comma.
	nop ; => -
;---
	tfr a,q ; error: Expected register.
	nop ; => -
;---
	movb a ; error: Illegal register | error: Bad operand.
	nop ; => -
;---
	movw #1 ; error: Expected comma.
	nop ; => -
;---
	movb #1, ; error: Unexpected input | error: Bad operand.
	nop ; => -
;---
	jmp [label,x] ; => 05 E3 AA AA | error: Undefined symbol: label
	nop ; => A7
;---
; errors found by the encoders or the final check do not abandon the file
	ldaa #300 ; error: Can't match operand types.
	foo ; error: Unknown instruction.
	bset [d,x],#1 ; error: Invalid address mode for operand 1.
	bra #1 ; error: Invalid branch target.
	tfr pc,a ; error: Invalid register in operand 1.
	movb #300,$1000 ; @0000 => 18 | error: Invalid operand.
	fcb 1,,2 ; @0001 => 01 02 | error: Expected string, char, or integer
	equ 1 ; error: Internal problem with instruction parsing.
	nop ; @0003 => A7
