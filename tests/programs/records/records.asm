* records: walk a table of fixed-size records, sum their values,
* keep a checksum and a histogram of their kinds
*
RAMSTART equ	$1000
CODE	equ	$4000

* record layout
R_KIND	equ	0
R_FLAGS	equ	1
R_VALUE	equ	2		; 16-bit value
R_NEXT	equ	4		; 16-bit pointer
R_SIZE	equ	R_NEXT+2
NREC	equ	5
NKINDS	equ	8
F_VALID	equ	%10000000
F_SKIP	equ	@100		; bit 6

	org	RAMSTART
hist	ds.b	NKINDS
total	ds.w	1
checksum ds.l	1
cursor	ds.w	1
scratch	ds	R_SIZE*2

	org	CODE
	ifdef	R_SIZE
entry	ldx	#records
	ldy	#hist
	ldab	#NKINDS
	wipe:	clr	1,y+
	dbne	b,wipe
	movw	#0,total
	ldab	#NREC
	next:	brclr	R_FLAGS,x,#F_VALID,skip
	brset	R_FLAGS,x,#F_SKIP|$20,skip
	ldaa	R_KIND,x
	anda	#NKINDS-1
	ldy	#hist
	inc	a,y
	ldd	total
	addd	R_VALUE,x
	std	total
	skip:	leax	R_SIZE,x
	dbne	b,next
	else
	fail	"record layout missing"
	endif
* last record and the second one through the table
	ldx	#records+R_SIZE*(NREC-1)
	stx	cursor
	ldd	records+(R_SIZE+R_VALUE)
	ldy	#records
	ldd	R_SIZE*1+R_VALUE,y
	ldaa	records+R_KIND,x
	ldy	#ptrtab
	ldd	[2*2,y]
	movb	records+R_SIZE*2+R_KIND,hist+7
	ldd	#-(R_SIZE*NREC)
	ldx	#NREC*R_SIZE/2
	ldaa	#(NREC>3)+(NREC<=3)*2
	bra	*

ptrtab	dw	records,records+R_SIZE,records+R_SIZE*2
records	db	1,F_VALID
	dw	100,records+R_SIZE*1
	db	2,F_VALID|F_SKIP
	dw	200,records+R_SIZE*2
	db	3,F_VALID
	dw	$1234,records+R_SIZE*3
	db	9,0
	dw	-1,records+R_SIZE*4
	db	4,F_VALID
	dw	1<<10,0
magic	dc.l	$C0DE0000|NREC,records
	org	$FFFE
	dc.w	entry
