; an operand error found while reading a statement drops only that statement: the next line is assembled
	org $1000
	nop ; @1000 => A7
	ldaa ; error: Expected an operand: ldaa takes one
	nop ; => A7
	foo ; error: Unknown instruction: foo
;---
	ldd # ; error: Expected integer or symbol after '#'
	nop ; => A7
;---
	bset ,z,#1 ; error: Expected register X, Y, SP or PC: z
	nop ; => A7
;---
	bset $40 #1 ; => 4C 40 01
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
	exg a b ; => B7 81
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
; errors found by the encoders or the final check
	ldaa #300 ; => - | error: Value 300 does not fit in 8 bits
	foo ; error: Unknown instruction: foo
	bset [d,x],#1 ; error: Invalid address mode for operand 1.
	bra #1 ; error: Invalid branch target.
	tfr pc,a ; error: Invalid register in operand 1.
	movb #300,$1000 ; => - | error: Value 300 does not fit in 8 bits
	fcb 1,,2 ; error: Expected string, char, or integer
	equ 1 ; error: equ needs a label: NAME equ VALUE
	nop ; @0000 => A7
;---
; several mistakes in a row: each is reported once, the correct lines around
; them assemble, and the label of an erring line stands where its statement stood
	org $2000
first	ldaa ; error: Expected an operand: ldaa takes one
	nop ; @2000 => A7
second	tfr a,q ; error: Expected register A, B, CCR, D, X, Y, SP or PC: q
	lddaa #1 ; error: Unknown instruction: lddaa (did you mean ldaa?)
	ldaa 5,z ; error: Expected register X, Y, SP or PC: z
	ldaa #$1G ; error: Bad number: $1G
	ldaa PORTB, ; error: Expected an operand after ','
	fcb 1,,2 ; error: Expected string, char, or integer
	fdb 1 junk ; error: Unexpected text after the statement: junk
	fcc /ab/ junk ; error: Unexpected text after the statement: junk
	ldaa #1 junk ; error: Unexpected text after the statement: junk
	nop foo ; error: nop takes no operand: foo
	jmp [below] ; error: Expected comma, found ]
third	nop ; @2001 => A7
	jmp below ; @2002 => 06 20 0B
	fdb first,second,third ; @2005 => 20 00 20 01 20 01
below	rts ; @200B => 3D
;---
; what a missing or misspelt operand is told
	movb #1 ; error: Expected an operand: movb takes two
	movw #1,$1000, ; error: Expected an operand after ','
	bset PORTB ; error: Expected an operand: bset takes two
	lbra ; error: Expected an operand: lbra takes one
	brset $40,#1 ; error: Expected an operand: brset takes three
	dbne ; error: Expected an operand: dbne takes two
	ibne q,* ; error: Expected register A, B, D, X, Y, SP or PC: q
	sex a ; error: Expected an operand: sex takes two
	ldaa [d,x ; error: Expected ']'
	ldaa [d x] ; error: Expected comma, found x
	ldaa #1+ ; error: Expected a value after '+'
	ldaa 1+2 junk ; error: Unexpected text after the statement: junk
	tfr a,b,c ; error: Unexpected text after the statement: ,c
	abx 5 ; error: abx takes no operand: 5
	fcb 1,$2G ; error: Bad number: $2G
	fcb 1,"ab ; error: Unterminated string
	even 2 ; error: even takes no operand: 2
	fail ; error: Expected an operand: fail takes a string
	ds ; error: Expected an operand: ds takes a value
val9 equ 6 junk ; error: Unexpected text after the statement: junk
	nop ; @0000 => A7
;---
; an unknown word is named, with the words of the run one or two edits away
; (one for a word of four letters or fewer)
$macro delay
	nop
$macroend
waitx macro
	nop
	endm
	foo ; error: Unknown instruction: foo
	fcbb 1 ; error: Unknown instruction: fcbb (did you mean fcb?)
	ldz 1 ; error: Unknown instruction: ldz (did you mean lda, ldb or ldd?)
	bnee * ; error: Unknown instruction: bnee (did you mean bne?)
	LDDAA #1 ; error: Unknown instruction: LDDAA (did you mean ldaa?)
	inclde "x" ; error: Unknown instruction: inclde (did you mean include?)
	delya ; error: Unknown instruction: delya (did you mean delay?)
	waity ; error: Unknown instruction: waity (did you mean waitx?)
	Waitx ; => A7 | error: Warning: Waitx taken as waitx (defined at abandon.asm:140).
;---
; a mnemonic in the first column is a label: the error of its line says so
ldaa #5 ; error: Expected an instruction, found #5 (ldaa in the first column is a label; indent instructions)
nop foo ; error: Unknown instruction: foo (nop in the first column is a label; indent instructions)
org $1000 ; error: Expected an instruction, found $1000 (org in the first column is a label; indent directives)
lab ldaa #5 junk ; error: Unexpected text after the statement: junk
ldab: ldaa ; error: Expected an operand: ldaa takes one
	fdb ldaa,nop,lab,ldab ; @0000 => 00 00 00 00 00 00 00 00
