; PC-relative operands: expr,PCR and [expr,PCR] take the target address and
; encode its offset from the address after the instruction; a number in the
; shortest form that holds it (counting that form's length), a label in the
; 16-bit form; a label as the offset of PC is read the same way
	org $1000
	ldaa $1010,pcr ; @1000 => A6 CE
	ldaa $1012,PCR ; @1002 => A6 CE
	ldaa $10F0,pcr ; @1004 => A6 F8 E9
	ldaa $3000,pcr ; @1007 => A6 FA 1F F5
	ldaa [$2000,PCR] ; @100B => A6 FB 0F F1
; the bytes after the operand count: the mask, the branch offset, the page
	bset $1030,pcr,#1 ; @100F => 0C F8 1D 01
	brset $1040,pcr,#1,* ; @1013 => 0E F8 28 01 FB
	ldaa L1,pcr ; @1018 => A6 FA 00 1C
	ldaa L1,pc ; @101C => A6 FA 00 18
	jmp [L1,pc] ; @1020 => 05 FB 00 14
	bset L1,pcr,#1 ; @1024 => 0C FA 00 0F 01
; a number as the offset of PC stays that offset
	ldaa 4,pc ; @1029 => A6 C4
	leax tbl+2,pcr ; @102B => 1A FA 00 0C
	movb #1,L1,pcr ; error: Moves take no PC-relative operand.
	movw 2,pcr,$1000 ; error: Moves take no PC-relative operand.
	call L1,pcr,3 ; @102F => 4B FA 00 04 03
	ldd (L1-2)*1,pc ; @1034 => EC FA FF FE
L1	nop ; @1038 => A7
tbl	fcb 0 ; @1039 => 00
