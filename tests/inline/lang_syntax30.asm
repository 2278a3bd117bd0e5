; a '$' after a name's first character belongs to the name; a '$' in front
; of a word still starts a hexadecimal number
	org $1000
Vec$1	equ 5
lbl$ equ 1
X	equ 7
FF	equ 3
X$1	equ 9
	ldaa Vec$1 ; @1000 => 96 05
	ldaa #lbl$ ; => 86 01
	ldaa #X$1 ; => 86 09
	ldaa #X ; => 86 07
	ldaa #$FF ; => 86 03
	ldab #X$1+X ; => C6 10
	ldaa #Fwd$-1 ; => 86 03
Fwd$	equ 4
UserRsrv$80: nop ; @100E => A7
	ldx #UserRsrv$80 ; => CE 10 0E
	fcb Vec$1,lbl$,X$1 ; => 05 01 09
	fdb loop$1 ; => 10 17
loop$1	dbne b,loop$1 ; @1017 => 04 31 FD
   Ind$1: nop ; @101A => A7
   Ind$2 equ 2 ; => -
	ldab #Ind$2 ; => C6 02
	bra Ind$1 ; => 20 FB
; names that look like registers or numbers up to the '$'
D$1	equ $21
A$1	equ $22
ah$	equ $23
	ldaa D$1 ; => 96 21
	ldaa A$1 ; => 96 22
	ldaa ah$ ; => 96 23
	ldaa 0,x ; => A6 00
; a macro whose name holds a '$'
out$ macro
	fcb \1
	endm
	out$ 4 ; => 04
;---
; a macro is still called right before a '$', as it was; a name with a '$'
; inside a string is no other name followed by a '$'
$macro mym
	fcb %1,%0
$macroend
	org $1000
	mym$10 7 ; @1000 => 07 01
S	equ 3
	fcb "S$" ; => 53 24
	fcb "$S" ; => 24 33 | error: Warning: S inside a string is replaced by its value 3
;---
; a number that starts with a digit stays a number before a '$'
	org $1000
	ldaa 12$ ; error: Unexpected text after the statement: $
	ldaa Undef$ ; => B6 AA AA | error: Undefined symbol: Undef$
;---
; the old trailing comment with a blank after the '*', where the whole line
; is refused and the line cut before the blank and '*' assembles
	org $1000
	ldab #%0110 * set rate ; @1000 => C6 06
	rts * Return ; => 3D
	rts *-- done ; => 3D
	ldaa 4,x * two words ; => A6 04
	fcb $FF * mask bits ; => FF
	fdb $1234 * a word ; => 12 34
	ds 2 * buffer area ; @1009
	fcc "ab" * text ; @100B => 61 62
; a product that reads whole stays one
	ldaa #2 * 3 ; => 86 06
	ldaa #2 *3 ; => 86 06
	ldaa #2 * 3 rate ; => 86 02
; where the cut line is refused too, the line's own message
	ldaa * foo ; error: Bad operand: *
	jsr 0,z * go ; error: Expected register X, Y, SP or PC: z
;---
; labels without the usual marks
	org $1000
   tab: dc.b "START",0 ; @1000 => 53 54 41 52 54 00
   nop: ; => -
   ldaa: ldaa #1 ; @1006 => 86 01
	ldx #tab ; => CE 10 00
   BK_TRK_ST  PULD ; @100B => 3A | error: Warning: BK_TRK_ST taken as a label (indented, no colon)
   PORTB DS.W 1 ; @100C | error: Warning: PORTB taken as a label (indented, no colon)
   Msg fcc "hi" ; @100E => 68 69 | error: Warning: Msg taken as a label (indented, no colon)
   PORT$B ds 1 ; @1010 | error: Warning: PORT$B taken as a label (indented, no colon)
	fcb$10 ; => 10
	ldaa$10 ; => 96 10
	ldd BK_TRK_ST ; @1014 => FC 10 0B
	ldd PORTB ; => FC 10 0C
	ldy #nop ; => CD 10 06
; an unknown word before something else than an instruction or a layout directive
   foo bar ; error: Unknown instruction: foo
   foo2 "x" ; error: Unknown instruction: foo2
; an equ stays an equ
   Size equ 4 ; => -
	ldaa #Size ; => 86 04
;---
; operands separated by blanks instead of commas, where the blanks split the
; field into exactly the operands the instruction takes
	org $1000
key_flag equ $10
DB0	equ 1
	movw 6,x -2,x ; @1000 => 18 02 06 1E
	brset key_flag DB0 was_set ; => 4E 10 01 00
was_set	movb #1 etat ; @1008 => 18 0B 01 10 1E
	bset $40 #1 ; => 4C 40 01
	brclr 0,x #$80 was_set ; => 0F 00 80 F4
	movw 6,x -2,x * copy ; => 18 02 06 1E
	exg a b ; => B7 81
	ldaa 1 +2 ; => 96 03
	ldaa #1 ; => 86 01
etat	rmb 1
; other counts of parts, and readings the encoder refuses, keep their messages
	movb #1 etat 2 ; error: Expected comma, found etat
	bset $40 ; error: Expected an operand: bset takes two
	dbne x $2000 ; error: Expected comma, found $2000
	movb #1 ; error: Expected an operand: movb takes two
; ifdef and ifndef read a name with '$' whole
Vec$9 equ 9
	ifdef Vec$9
	ldaa #Vec$9 ; => 86 09
	endif
	ifndef Vec$9
	ldaa #1 ; => -
	endif
