; the old trailing comment: after a complete operand, blanks, then '*' and
; directly a letter
	org $1000
Score	equ 3
	ldaa #2 *Score ; @1000 => 86 02
	orab #%11100000 *Define output ports ; @1002 => CA E0
	ldaa 4,x	*Read the flags ; @1004 => A6 04
	fcb 1,2 *Two bytes ; @1006 => 01 02
	fcc "a *b" *Text ; @1008 => 61 20 2A 62
	fcc /x *y/ *Text ; @100C => 78 20 2A 79
	rts *Return from the routine ; @1010 => 3D
	ldaa 1,x+ *Next ; @1011 => A6 30
	movb 1,x+,2,y- *Copy ; @1013 => 18 0A 30 7E
Step	equ 2 *Counts per step
	fcb Step ; @1017 => 02
; products stay products
	ldaa #2 * 3 ; @1018 => 86 06
	ldaa #2 *3 ; @101A => 86 06
	ldaa #(2)*Score ; @101C => 86 06
	ldaa #(2 *Score) ; @101E => 86 06
	ldaa #2*Score ; @1020 => 86 06
; '*' as the location counter completes an operand; after an operand it multiplies
	bra *  *Loop forever ; @1022 => 20 FE
	ldd #*+1 *Here ; @1024 => CC 10 25
	ldd #Score+* *Here ; @1027 => CC 10 2A
	ldd #Score** *Score times here ; @102A => CC 30 7E
; an instruction that wants an operand does not take the comment for one
	jmp *Somewhere ; error: Bad operand: *Somewhere
