* dollars: names with '$' after their first character, in labels, equs,
* operands, expressions and data, next to numbers that start with '$'
	include	"dollars.inc"
X	equ	$12
X$1	equ	$34		; a name of its own, not X followed by $1
	org	$4000
main$:	lds	#UserRsrv$80
	ldaa	#$FF
	staa	DD$RT
	movb	#Count$,PT$T
	ldx	#UserRsrv$C0
	ldab	#X$1
	ldaa	#X
	ldy	#tab$1
loop$1	ldaa	1,x+
	dbne	b,loop$1
	ldd	Vec$2
	std	UserRsrv$80+2
	ldaa	#Count$-1
	bra	main$
tab$1	fcb	Count$,X$1,$10
	fdb	Vec$1,Vec$2,tab$1
