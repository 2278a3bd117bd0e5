; the third file is still assembled, at the location counter left behind
	bra entry
	fdb helper,tail
tail	nop
