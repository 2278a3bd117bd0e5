; forward and backward references; offset uses are listed under their base
	org $1000
tbl	fcb 1,2,3,4
main	ldx #tbl
	ldaa tbl+2
	ldab tbl+3
	ldaa tbl
	jsr sub
	bra main
	lbra done
	dbne x,main
sub	rts
	fdb tbl+2
	brset $40,#1,done
done	bra done
