; an operand error found while reading a statement abandons the rest of the file
	org $1000
	nop ; @1000 => A7
	ldaa ; error: Unexpected input | error: Bad operand. | error: The rest of file is not assembled.
	nop ; => -
	foo ; => -
;---
	ldd # ; error: Expected integer or symbol | error: Bad operand. | error: The rest of file is not assembled.
	nop ; => -
;---
	bset ,z,#1 ; error: Expected register {X,Y,SP,PC} | error: Expected integer or label. | error: The rest of file is not assembled.
	nop ; => -
;---
	bset $40 #1 ; error: Expected comma. | error: The rest of file is not assembled.
	nop ; => -
;---
	bclr $40, ; error: Unexpected input | error: Bad operand. | error: The rest of file is not assembled.
	nop ; => -
;---
	bra ; error: Unexpected input | error: Expected integer or label. | error: The rest of file is not assembled.
	nop ; => -
;---
	lbra [x] ; error: Unexpected input | error: Expected integer or label. | error: The rest of file is not assembled.
	nop ; => -
;---
	dbne q,$1000 ; error: Expected register. | error: The rest of file is not assembled.
	nop ; => -
;---
	dbne x $1000 ; error: Expected comma. | error: The rest of file is not assembled.
	nop ; => -
;---
	ibeq x, ; error: Unexpected input | error: Bad operand. | error: The rest of file is not assembled.
	nop ; => -
;---
	brset ; error: Unexpected input | error: Bad operand. | error: The rest of file is not assembled.
	nop ; => -
;---
	brset $40 ; error: Expected comma. | error: The rest of file is not assembled.
	nop ; => -
;---
	brclr $40,# ; error: Expected integer or symbol | error: Expected integer. | error: The rest of file is not assembled.
	nop ; => -
;---
	brset $40,#1 ; error: Expected comma. | error: The rest of file is not assembled.
	nop ; => -
;---
	brset $40,#1, ; error: Unexpected input | error: Bad operand. | error: The rest of file is not assembled.
	nop ; => -
;---
	call ; error: Unexpected input | error: Bad operand. | error: The rest of file is not assembled.
	nop ; => -
;---
	call $8000, ; error: Unexpected input | error: Bad operand. | error: The rest of file is not assembled.
	nop ; => -
;---
	call $8000,-1 ; error: Expected register {X,Y,SP,PC} | error: Bad operand. | error: The rest of file is not assembled.
	nop ; => -
;---
	tfr q,a ; error: Expected register. | error: The rest of file is not assembled.
	nop ; => -
;---
	exg a b ; error: Expected comma. | error: The rest of file is not assembled.
	nop ; => -
;---
	tfr a,q ; error: Expected register. | error: The rest of file is not assembled.
	nop ; => -
;---
	movb a ; error: Illegal register | error: Bad operand. | error: The rest of file is not assembled.
	nop ; => -
;---
	movw #1 ; error: Expected comma. | error: The rest of file is not assembled.
	nop ; => -
;---
	movb #1, ; error: Unexpected input | error: Bad operand. | error: The rest of file is not assembled.
	nop ; => -
;---
	jmp [label,x] ; => 05 E3 AA AA | error: Undefined symbol: label
	nop ; => A7
;---
; errors found by the encoders or the final check do not abandon the file
	ldaa #300 ; => - | error: Value 300 does not fit in 8 bits
	foo ; error: Unknown instruction.
	bset [d,x],#1 ; error: Invalid address mode for operand 1.
	bra #1 ; error: Invalid branch target.
	tfr pc,a ; error: Invalid register in operand 1.
	movb #300,$1000 ; => - | error: Value 300 does not fit in 8 bits
	fcb 1,,2 ; @0000 => 01 02 | error: Expected string, char, or integer
	equ 1 ; error: Internal problem with instruction parsing.
	nop ; @0002 => A7
