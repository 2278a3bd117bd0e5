; records: GNU as twin of records.asm
RAMSTART =	0x1000
CODE	=	0x4000
R_KIND	=	0
R_FLAGS	=	1
R_VALUE	=	2
R_NEXT	=	4
R_SIZE	=	R_NEXT+2
NREC	=	5
NKINDS	=	8
F_VALID	=	0b10000000
F_SKIP	=	0100

	.sect	.ram,"aw",@nobits
hist:	.skip	NKINDS
total:	.skip	2
checksum: .skip	4
cursor:	.skip	2
scratch: .skip	R_SIZE*2

	.sect	.rom,"ax"
entry:	ldx	#records
	ldy	#hist
	ldab	#NKINDS
wipe:	clr	1,y+
	dbne	b,wipe
	movw	#0,total
	ldab	#NREC
next:	brclr	R_FLAGS,x,#F_VALID,skip
	brset	R_FLAGS,x,#F_SKIP|0x20,skip
	ldaa	R_KIND,x
	anda	#NKINDS-1
	ldy	#hist
	inc	a,y
	ldd	total
	addd	R_VALUE,x
	std	total
skip:	leax	R_SIZE,x
	dbne	b,next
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
	ldaa	#1		; (NREC>3)+(NREC<=3)*2 with C's 1 for true
	bra	.

ptrtab:	.word	records,records+R_SIZE,records+R_SIZE*2
records: .byte	1,F_VALID
	.word	100,records+R_SIZE*1
	.byte	2,F_VALID|F_SKIP
	.word	200,records+R_SIZE*2
	.byte	3,F_VALID
	.word	0x1234,records+R_SIZE*3
	.byte	9,0
	.word	-1,records+R_SIZE*4
	.byte	4,F_VALID
	.word	1<<10,0
magic:	.long	0xC0DE0000|NREC,records

	.sect	.vectors,"a"
	.word	entry
