* OFFSET structures, ALIGN, EVEN, SECTION
	OFFSET 0
field1	ds.b 1
field2	ds.w 1
	ALIGN 4
size	ds.b 0
	SECTION
	org $1001
	EVEN
	fcb size,field2
	ALIGN 16
	ALIGN 3
	ALIGN 512
	OFFSET 4
	nop
end:	nop
	ORG $2000
	fdb *
