* expressions: every operator, numbers in each base, the location counter
	org $100
	ldd #(1+2*3-4/2)%3
	ldaa #~$0F&$FF|$10^$01
	ldab #1<<3>>1
	fdb 2==2,3!=3,1<2,2<=2,3>2,3>=4,1&&0,0||1,!0,-(-5)
	fdb 0x1F,0X2a,$ff,%1010,@17,17t,0FFh,'A',*,*+2,*-*
	fdb fwd-back,back+1-2,fwd+0x10,back+10h
back	nop
	ldaa #1/0
fwd	equ back+3
	ldaa #(1
